// The view side of a screen: the widgets under `contentRoot`, shown by Open and hidden by Close.
// A view subscribes to its widgets in Bind and lets go of them in Unbind. UiView<> is the plain
// view; UiView<TController> also knows its controller.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace Vesk::UIModule::Views {

template <class... Args>
class UiView;

template <>
class UiView<> : public Engine::Component {
 public:
  Engine::Handle<Engine::SceneObject> contentRoot;  // authored: the object holding the widgets

  bool Opened() const { return _opened; }

  virtual void Initialize() { SetContentVisible(false); }
  virtual void Open() {
    if (_opened) return;
    _opened = true;
    Bind();
    SetContentVisible(true);
  }
  virtual void Close() {
    if (!_opened) return;
    _opened = false;
    SetContentVisible(false);
    Unbind();
  }
  virtual void Bind() = 0;
  virtual void Unbind() = 0;

 protected:
  void SetContentVisible(bool visible) {
    if (Engine::SceneObject* root = contentRoot.Get()) root->SetActive(visible);
  }

  bool _opened = false;
};

using UiViewBase = UiView<>;

template <class TController>
class UiView<TController> : public UiView<> {
 public:
  Engine::Handle<TController> controller;  // authored: the controller driving this view

  TController* Controller() const { return controller.Get(); }
};

}  // namespace Vesk::UIModule::Views
