// Controllers that drive a view (UiController<TView>) and also own a model of the screen's data
// (UiController<TView, TModel>). Callers only use the controller; it forwards to its view.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "modules/ui/UiControllerBase.h"

namespace Vesk::UIModule::Controllers {

template <class TView>
class UiController<TView> : public UiController<> {
 public:
  Engine::Handle<TView> view;  // authored: the view of this screen

  TView* View() const { return view.Get(); }

  void Initialize() override {
    if (TView* v = LiveView()) v->Initialize();
  }
  void Open() override {
    if (TView* v = LiveView()) v->Open();
  }
  void Close() override {
    if (TView* v = LiveView()) v->Close();
  }

 private:
  // A screen asset without its view is bad data: said once per call, never fatal.
  TView* LiveView() const {
    TView* v = view.Get();
    if (!v) Engine::Log::Error("UI: the controller has no view", &Owner());
    return v;
  }
};

template <class TView, class TModel>
class UiController<TView, TModel> : public UiController<TView> {
 public:
  TModel& Model() { return _model; }
  const TModel& Model() const { return _model; }

 private:
  TModel _model{};
};

}  // namespace Vesk::UIModule::Controllers
