// Timed routines: C++20 coroutines hosted by a component and resumed by the frame loop.
//
//   Engine::Routine Blink(Light& light) {
//     for (;;) {
//       light.Toggle();
//       co_await Engine::WaitSeconds(0.5f);    // scaled game time
//     }
//   }
//   auto handle = StartRoutine(Blink(light)); ... StopRoutine(handle);
//
// Waits: NextFrame, WaitSeconds (scaled), WaitRealSeconds (unscaled), WaitUntil(predicate),
// WaitWhile(predicate), NextPhysicsStep, EndOfFrame, and another Routine (runs it to its end).
// A wait never resumes inside the call that started it: a wait of 0 seconds resumes on a later
// frame. A wait of t seconds resumes on the first frame at which at least t seconds have passed.
//
// g++ 12 destroys a temporary that is an argument inside a co_await expression twice (clang does
// not), so `co_await WaitUntil([handle] { ... })` would free the capture twice. WaitUntil and
// WaitWhile therefore refuse, at compile time, a temporary callable that holds anything: name
// the condition first (`auto ready = [handle] {...}; co_await WaitUntil(ready);`). A temporary
// without captures, or a plain function, holds nothing to free and is taken as it is. The same
// holds for a routine's arguments: `co_await Child(std::string(..))` frees the string twice, so
// pass a named one.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

class Component;
struct RoutineState;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, PhysicsStep, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;                // shared by a routine and the ones it awaits
    std::coroutine_handle<> continuation;         // the routine awaiting this one, if any
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(_handle); }
  std::coroutine_handle<promise_type> Native() const { return _handle; }

  // Awaiting a routine runs it inside the caller; the caller resumes when it ends.
  struct Awaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    // An exception that ended the awaited routine goes on up through this one.
    void await_resume() const {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  Awaiter operator co_await() const& noexcept { return Awaiter{_handle}; }
  Awaiter operator co_await() const&& noexcept { return Awaiter{_handle}; }

 private:
  void Destroy() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  std::coroutine_handle<promise_type> _handle;
};

// What the scheduler keeps per started routine.
struct RoutineState {
  std::uint64_t id = 0;
  Routine root;                                   // owns the outermost coroutine frame
  std::coroutine_handle<> current;                // the innermost suspended coroutine
  Component* host = nullptr;                      // valid while the routine is registered
  WaitKind wait = WaitKind::None;
  double until = 0;                               // target time for timed waits
  std::uint64_t afterFrame = 0;                   // resume only on a frame after this one
  std::uint64_t afterStep = 0;                    // resume only after this physics step
  std::function<bool()> predicate;
  bool invert = false;                            // WaitWhile
  std::uint64_t waitSeq = 0;                      // order in which routines began waiting
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

// A checked handle to a started routine: stopping a finished or stopped routine does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
  bool IsRunning() const {
    auto s = _state.lock();
    return s && !s->stopped && !s->finished;
  }
  explicit operator bool() const { return IsRunning(); }
  void Stop();
  void Reset() { _state.reset(); }

 private:
  std::weak_ptr<RoutineState> _state;
};

// Waits, each an awaitable for co_await inside a Routine.
namespace Detail {
// Registers the suspended routine with the current world's scheduler.
void Suspend(RoutineState& state, std::coroutine_handle<> current, WaitKind kind, double seconds,
             std::function<bool()> predicate, bool invert);

template <WaitKind K>
struct SimpleWait {
  double seconds = 0;
  std::function<bool()> predicate;
  bool invert = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    Suspend(*h.promise().state, h, K, seconds, std::move(predicate), invert);
  }
  void await_resume() const noexcept {}
};
}  // namespace Detail

inline Detail::SimpleWait<WaitKind::NextFrame> NextFrame() { return {}; }
inline Detail::SimpleWait<WaitKind::ScaledSeconds> WaitSeconds(double seconds) { return {seconds, {}, false}; }
inline Detail::SimpleWait<WaitKind::RealSeconds> WaitRealSeconds(double seconds) { return {seconds, {}, false}; }
namespace Detail {
// Whether `F` may be handed to a wait inside a co_await expression: a named callable, or a
// temporary that holds nothing (a lambda without captures, a function or a function pointer).
template <class F>
inline constexpr bool HoldsNothingToFree =
    std::is_lvalue_reference_v<F> || std::is_empty_v<std::remove_cvref_t<F>> ||
    std::is_pointer_v<std::remove_cvref_t<F>> || std::is_function_v<std::remove_cvref_t<F>>;

template <class F>
SimpleWait<WaitKind::Until> ConditionWait(F&& predicate, bool invert) {
  static_assert(HoldsNothingToFree<F>,
                "a temporary condition with captures is destroyed twice inside co_await by g++ 12: "
                "name it first (auto ready = [..] {..}; co_await WaitUntil(ready);)");
  return {0, std::function<bool()>(std::forward<F>(predicate)), invert};
}
}  // namespace Detail

template <class F>
  requires std::is_invocable_r_v<bool, F&>
Detail::SimpleWait<WaitKind::Until> WaitUntil(F&& predicate) {
  return Detail::ConditionWait(std::forward<F>(predicate), false);
}
template <class F>
  requires std::is_invocable_r_v<bool, F&>
Detail::SimpleWait<WaitKind::Until> WaitWhile(F&& predicate) {
  return Detail::ConditionWait(std::forward<F>(predicate), true);
}
inline Detail::SimpleWait<WaitKind::PhysicsStep> NextPhysicsStep() { return {}; }
inline Detail::SimpleWait<WaitKind::EndOfFrame> EndOfFrame() { return {}; }

}  // namespace Engine
