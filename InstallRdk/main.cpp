/*
 * Process entry: passes argc and argv to RunRdkInstall and returns its exit code.
 */
#include "InstallRdk/RdkInstallRun.h"

int main(int argc, char** argv) {
  return kiv::rdk::RunRdkInstall(argc, argv);
}
