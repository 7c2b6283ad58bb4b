#include "app/startup.h"

#include <QApplication>

namespace velmora
{
int run_program(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
} // namespace velmora
