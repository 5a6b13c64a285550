#pragma once
// The application object of a headless program that paints (fonts need a GUI
// application): a GUI application on Qt's offscreen platform, which needs no display.
#include <QCoreApplication>
#include <memory>

namespace reports {

std::unique_ptr<QCoreApplication> MakePaintingApplication(int& argc, char** argv);

}  // namespace reports
