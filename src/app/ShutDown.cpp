/*
 * An AppError from closing the log is swallowed so that EndProgram still runs.
 */
#include "app/ShutDown.h"

namespace fw {

void ShutDown(RunLog& log, IProcessControl& process) {
    try {
        log.CloseRunLog();
    } catch (const AppError&) {
    }
    process.EndProgram();
}

}  // namespace fw
