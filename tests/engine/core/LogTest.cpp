// Where log records go: every sink gets every level, the terminal only warnings and errors.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include "tests/engine/core/StderrCapture.h"

namespace {

// Logs one record at each of three levels while a sink and a stderr capture are both alive, then
// compares what reached each of them.
TEST(Log, StderrCarriesWarningsAndErrorsOnlyWhileSinksGetEveryLevel) {
    const bool stderrWas = engine::Log::StderrEnabled();
    engine::Log::SetStderrEnabled(true);
    engine::LogCapture sink;
    std::string terminal;
    {
        testsupport::StderrCapture err;
        ASSERT_TRUE(err.Ok());
        engine::Log::Info("ads ready");
        engine::Log::Warning("no audio device");
        engine::Log::Error("save folder refused");
        // Read inside the scope: the temporary file is closed when the capture ends, and stderr
        // goes back to its old target.
        terminal = err.Text();
    }
    engine::Log::SetStderrEnabled(stderrWas);

    EXPECT_EQ(terminal, "[warning] no audio device\n[error] save folder refused\n");
    ASSERT_EQ(sink.Records().size(), 3u);
    EXPECT_EQ(sink.Records()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(sink.Records()[0].text, "ads ready");
}

}  // namespace
