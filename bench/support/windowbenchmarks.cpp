/*
 * Sets up Qt and then hands the command line to Google Benchmark.
 */
#include "windowbenchmarks.h"

#include "gui/app/application.h"

#include <benchmark/benchmark.h>

namespace kestrune::bench {

int RunWindowBenchmarks(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kestrune::bench
