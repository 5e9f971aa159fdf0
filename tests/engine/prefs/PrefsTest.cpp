// The static facade game code calls: it reaches the bound store, and only that.
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace Engine {
namespace {

// Leaves the process unbound whatever a test does.
struct Unbind {
  // Running in a destructor covers an early return from a failed ASSERT too. Tests declare it
  // before their stores, so it is destroyed after them.
  ~Unbind() { Prefs::Bind(nullptr); }
};

TEST(Prefs, ReadsAndWritesTheBoundStore) {
  Unbind unbind;
  auto first = PrefsStore::InMemory();
  auto second = PrefsStore::InMemory();
  Prefs::Bind(first.get());
  Prefs::SetInt("i", 3);
  Prefs::SetFloat("f", 0.5f);
  Prefs::SetString("s", "x");
  EXPECT_EQ(first->GetInt("i"), 3);
  EXPECT_EQ(Prefs::GetFloat("f", 9.0f), 0.5f);
  EXPECT_EQ(Prefs::GetString("s"), "x");
  // "s" holds a string, so an int read of it gives the caller's default, not a conversion.
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);
  EXPECT_TRUE(Prefs::HasKey("i"));
  Prefs::DeleteKey("i");
  EXPECT_FALSE(first->HasKey("i"));

  Prefs::Bind(second.get());
  // The second store starts empty; "f" still exists, but only in the first.
  EXPECT_FALSE(Prefs::HasKey("f"));
  Prefs::SetInt("only.second", 1);
  EXPECT_FALSE(first->HasKey("only.second"));
  Prefs::DeleteAll();
  EXPECT_TRUE(second->Dump().empty());
  EXPECT_TRUE(first->HasKey("f"));
}

TEST(Prefs, SaveMakesTheValuesDurable) {
  Unbind unbind;
  Testing::TempDir dir;
  auto game = PrefsStore::Open(dir.Path(), PrefsStore::OpenMode::Game);
  ASSERT_TRUE(game) << game.message;
  Prefs::Bind(game.store.get());
  Prefs::SetInt("level", 4);
  // A fresh reader sees what is on disk, not the game's unsaved value: -1 before Save, 4 after it.
  EXPECT_EQ(PrefsStore::Open(dir.Path(), PrefsStore::OpenMode::Reader).store->GetInt("level", -1),
            -1);
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(PrefsStore::Open(dir.Path(), PrefsStore::OpenMode::Reader).store->GetInt("level", -1),
            4);
}

TEST(Prefs, ForgetsAStoreThatIsDestroyed) {
  auto store = PrefsStore::InMemory();
  Prefs::Bind(store.get());
  store.reset();
  // Destroying a bound store must clear the binding, or the facade would keep a dangling pointer.
  EXPECT_EQ(Prefs::Bound(), nullptr);
}

TEST(PrefsDeathTest, AssertsWhenNoStoreIsBound) {
  Prefs::Bind(nullptr);
#ifndef NDEBUG
  // With asserts compiled in, each call dies with this message. Under NDEBUG reads give the
  // default, SetInt stores nothing and Save returns false.
  const char* message = "No store bound: create an Engine::World first";
  EXPECT_DEATH(Prefs::GetInt("k", 3), message);
  EXPECT_DEATH(Prefs::SetString("k", "v"), message);
  EXPECT_DEATH(Prefs::Save(), message);
#else
  EXPECT_EQ(Prefs::GetInt("k", 3), 3);
  EXPECT_EQ(Prefs::GetString("k", "d"), "d");
  Prefs::SetInt("k", 1);
  EXPECT_FALSE(Prefs::HasKey("k"));
  EXPECT_FALSE(Prefs::Save());
#endif
}

}  // namespace
}  // namespace Engine
