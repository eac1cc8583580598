// The bot's run from the command line, its progress file and its summary.
#include "app/bot/BotSession.h"

#include <filesystem>

#include "app/bot/BotErrorCount.h"
#include "app/bot/BotPlayer.h"
#include "app/bot/BotProgress.h"
#include "engine/core/Log.h"

namespace zorvaleapp {

// Counts logged errors through a sink that stays registered for the object's whole life, so errors
// from before Run count too. Run plays the bot, whose callback writes a progress line and, if
// asked for, a screenshot, then prints the final line and turns the error count into the exit
// code.
BotSession::BotSession() : errors_(std::make_shared<BotErrorCount>()) { engine::Log::AddSink(errors_); }

BotSession::~BotSession() { engine::Log::RemoveSink(errors_); }

int BotSession::Run(engine::ScriptHost& host, const Options& options, const std::string& saveDir, std::ostream& out) {
    const std::string path = (std::filesystem::path(saveDir) / "bot.jsonl").string();
    BotProgress progress(path);
    // The run goes on without the file, but this line is itself counted, so the exit code becomes
    // 1.
    if (!progress.IsOpen()) engine::Log::Error("bot: cannot write its progress to '" + path + "'");

    BotPlayer::Settings settings;
    settings.minutes = options.botMinutes;
    // A fixed default lets runs without a given seed start from the same one.
    settings.seed = options.seedGiven ? options.seed : 1;
    // Where no ad is ever served the bot does not ask; failing ads it asks for now and then.
    settings.adsOffered = options.ads != "none";
    BotPlayer bot(host, out, settings);
    std::string last;
    bot.Run([&](double minute, const BotTally& tally, bool final) {
        progress.WriteLine(minute, tally, errors_->Count(), final);
        if (!options.shotsDir.empty() && host.CanScreenshot()) {
            std::string name = "minute-";
            const std::string n = std::to_string(static_cast<int>(minute));
            // Pads to four digits so that names sort by time: 7.9 gives 7 and minute-0007.png,
            // while 12345 stays whole.
            name.append(n.size() < 4 ? 4 - n.size() : 0, '0').append(n).append(".png");
            std::error_code ec;
            std::filesystem::create_directories(options.shotsDir, ec);
            if (!host.Screenshot((std::filesystem::path(options.shotsDir) / name).string()))
                engine::Log::Warning("bot: could not write the picture " + name);
        }
        if (final) last = BotProgress::Line(minute, tally, errors_->Count(), final);
    });
    out << last << '\n';
    if (errors_->Count() > 0) {
        out << "bot: " << errors_->Count() << " error line(s) logged; the first: " << errors_->First() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace zorvaleapp
