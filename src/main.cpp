// Program entry. The launch guard sees the untouched arguments before any Qt
// object exists; later steps are filled in as their areas land.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::fputs("The menu-bar application is not part of this build yet.\n", stderr);
    return 0;
}
