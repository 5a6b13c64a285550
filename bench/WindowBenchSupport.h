#pragma once
// What the benchmarks of the desktop program share: a main window on a settings store and
// catalog session of its own, and the entry point that gives them an application.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "mainwindow/TMainForm.h"
#include "support/WindowSession.h"

namespace benchsupport {

struct TBenchWindow : testsupport::TWindowSession {
  TBenchWindow() {
    form = std::make_unique<TMainForm>(session, true);
    form->show();
    form->RunIdle();
  }
  ~TBenchWindow() {
    form.reset();
    session.CloseAllCatalogs(false);
  }
  std::unique_ptr<TMainForm> form;
};

// Runs the benchmarks on the offscreen platform unless another is asked for.
inline int RunWindowBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
