// The remote document store: an empty shell. The game keeps no documents, so a request is taken
// and never answered (its callback is never called); the start-up still initialises it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

// A document's fields by name, as the store hands them over.
using FirestoreDocument = std::map<std::string, std::string>;

class FirestoreManager {
 public:
  void Initialize() { BootTrace::Step("FirestoreManager.Initialize"); }
  // Asks for the field set `documentIdentifier` of `document` in `collection` (from the server
  // when `forceServer`); `onValuesReceived` would get it, and is never called here.
  void GetDocumentFromFireStore(const std::string& collection, const std::string& document,
                                const std::string& documentIdentifier,
                                std::function<void(const FirestoreDocument&)> onValuesReceived, bool forceServer) {
    (void)collection, (void)document, (void)documentIdentifier, (void)onValuesReceived, (void)forceServer;
  }
};

}  // namespace Tarnwick::Ostravane::Production
