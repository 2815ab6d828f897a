#include "app/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace app {
namespace {

using run::RunStage;

// What a ProgressLine wrote, read back from its file.
std::string contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

struct Terminal {
    Terminal() : file(std::tmpfile()) {}
    ~Terminal() { std::fclose(file); }
    std::FILE* file;
    double now = 0;
    ProgressLine::Clock clock() {
        return [this] { return now; };
    }
};

const std::string kWipe = "\r" + std::string(40, ' ') + "\r";

TEST(ProgressLine, AppearsAfterTheDelayStepsAsideForLinesAndIsWipedAtTheEnd) {
    Terminal t;
    {
        ProgressLine bar(t.file, true, 1.0, t.clock());
        bar.line("Reading the input file");
        t.now = 0.5;
        bar.show(RunStage::Reading, 0.3);  // too early: a short run shows no bar
        t.now = 1.2;
        bar.show(RunStage::Reading, 0.5);
        t.now = 1.25;
        bar.show(RunStage::Reading, 0.6);  // within a tenth of a second: not drawn
        t.now = 1.4;
        bar.show(RunStage::Reading, 0.25);  // another thread's older share: never back
        bar.line("Plotting the data");
        t.now = 1.41;
        bar.show(RunStage::Drawing, 0.0);  // a new stage is drawn at once
        bar.show(RunStage::Reading, 1.0);  // an earlier stage is over
        t.now = 2.0;
        bar.show(RunStage::Writing, 1.0);
    }  // the end of the run wipes the bar
    EXPECT_EQ(contents(t.file),
              "Reading the input file\n"
              "\rreading  [############------------]  50%" +
                  kWipe + "Plotting the data\n" + "\rdrawing  [------------------------]   0%" +
                  "\rwriting  [########################] 100%" + kWipe);
}

TEST(ProgressLine, DisabledWritesTheLinesAlone) {
    Terminal t;
    {
        ProgressLine bar(t.file, false, 0.0, t.clock());
        bar.show(RunStage::Reading, 0.5);
        bar.line("Processing Started");
        bar.show(RunStage::Writing, 1.0);
    }
    EXPECT_EQ(contents(t.file), "Processing Started\n");
}

}  // namespace
}  // namespace app
