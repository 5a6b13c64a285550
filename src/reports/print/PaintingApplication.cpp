/*
 * Selects the platform before constructing the application, which reads the variable as it starts
 * up.
 */
#include "reports/print/PaintingApplication.h"

#include <QGuiApplication>

namespace reports {

std::unique_ptr<QCoreApplication> MakePaintingApplication(int& argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace reports
