// The whole of the installer: read the options, bind RevCAPI, open an engine
// and a queue, run RDKINSTALL on the positional argument, print every value
// that comes back on its own line, and close what was opened in reverse
// order. A failed step is reported on standard error and the run goes on
// with the closing steps that match what was open.
#ifndef KIV_INSTALLRDK_RDKINSTALLRUN_H_
#define KIV_INSTALLRDK_RDKINSTALLRUN_H_

namespace kiv::rdk {

// The program's entry: takes the process's narrow arguments and returns its
// exit code: 0 when nothing was written to standard error, 1 otherwise.
int RunRdkInstall(int count, const char* const* arguments);

}  // namespace kiv::rdk

#endif  // KIV_INSTALLRDK_RDKINSTALLRUN_H_
