/*
 * Checks the start-up code against the working folder it runs in and the arguments it gets.
 * compute_asset_flags and the window look for images under img/ relative to the current directory,
 * so each case first builds its own layout inside a WorkingFolder and then reads the flags or
 * opens a Window there. The last test feeds wants_window a made-up argv and checks whether the
 * window is chosen and which file it is given.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "app/command_line.h"
#include "app/globals.h"
#include "app/main_window.h"

namespace app {
namespace {

// Makes a fresh temporary folder the working directory for the life of the object.
class WorkingFolder {
public:
    // m_previous is declared before m_dir, so the old path is saved before the temporary folder
    // exists. The destructor body restores it before m_dir is destroyed, so the folder is no
    // longer the working directory when it is removed.
    WorkingFolder() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }

    void makeFolder(const QString& path) const { QDir(m_dir.path()).mkpath(path); }
    // Opening for writing creates an empty file, closed when f goes out of scope. It exists as a
    // file but holds no image.
    void makeFile(const QString& path) const {
        QFile f(m_dir.filePath(path));
        f.open(QIODevice::WriteOnly);
    }
    // A real 8 by 8 red PNG, so that the window can load the picture and not only find the name.
    void makeImage(const QString& path) const {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(m_dir.filePath(path), "PNG");
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

const char* const kIcon = "img/M_logo.png";
const char* const kLogo = "img/HELMARA_logo_plot.png";
const char* const kArrow = "img/DropDown_logo.png";

// The table shows which path each flag follows: isFile_I goes with kLogo ("maker logo missing"
// clears it), isFile_M with kIcon, and isFile_D with kArrow. Only a real folder sets isdir, and
// only a real file sets a file flag; the last two cases check both.
TEST(AssetFlags, FollowTheWorkingFolder) {
    const struct {
        const char* setUp;
        std::vector<const char*> folders;
        std::vector<const char*> files;
        bool isdir, isFile_I, isFile_M, isFile_D;
    } cases[] = {
        {"no img folder", {}, {}, false, false, false, false},
        {"empty img folder", {"img"}, {}, true, false, false, false},
        {"all three images", {"img"}, {kIcon, kLogo, kArrow}, true, true, true, true},
        {"maker logo missing", {"img"}, {kIcon, kArrow}, true, false, true, true},
        {"icon missing", {"img"}, {kLogo, kArrow}, true, true, false, true},
        {"arrow missing", {"img"}, {kIcon, kLogo}, true, true, true, false},
        {"img is a file", {}, {"img"}, false, false, false, false},
        {"icon is a folder", {"img", kIcon}, {kLogo, kArrow}, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setUp);
        // Made inside the loop, so each case starts in a new empty folder and the old directory is
        // back before the next one.
        WorkingFolder folder;
        for (const char* path : c.folders) folder.makeFolder(path);
        for (const char* path : c.files) folder.makeFile(path);
        const run::AssetFlags flags = compute_asset_flags();
        EXPECT_EQ(flags.isdir, c.isdir);
        EXPECT_EQ(flags.isFile_I, c.isFile_I);
        EXPECT_EQ(flags.isFile_M, c.isFile_M);
        EXPECT_EQ(flags.isFile_D, c.isFile_D);
    }
}

TEST(AssetFlags, WindowOpensWithOrWithoutItsImages) {
    for (const bool withImages : {false, true}) {
        SCOPED_TRACE(withImages ? "with img/" : "without img/");
        WorkingFolder folder;
        if (withImages) {
            folder.makeFolder("img");
            for (const char* path : {kIcon, kLogo, kArrow}) folder.makeImage(path);
        }
        Window window;
        EXPECT_TRUE(window.isVisible());
        // Without img/ the window must still open, with a null logo and an empty icon, and must
        // not fail.
        EXPECT_EQ(window.logo.isNull(), !withImages);
        EXPECT_EQ(window.windowIcon().pixmap(16, 16).isNull(), !withImages);
    }
}

// The window or the command line, by the arguments: the menu entry's `--window %f` gives the
// window with the file chosen or none; anything more goes to the command line, which refuses it.
TEST(StartUp, WindowOrCommandLineByTheArguments) {
    // Computed in the test's own working directory; a relative file name given after --window is
    // expected back as an absolute path against it.
    const QString here = QDir::current().absoluteFilePath(QStringLiteral("a.csv"));
    const struct {
        std::vector<const char*> args;
        bool window;
        QString file;
    } cases[] = {
        {{}, true, {}},
        {{"--window"}, true, {}},
        {{"--window", "a.csv"}, true, here},
        {{"/data/b.csv", "--window"}, true, QStringLiteral("/data/b.csv")},
        {{"a.csv"}, false, {}},
        {{"--window", "a.csv", "b.csv"}, false, {}},
        {{"--window", "--quiet"}, false, {}},
        {{"--window", "--window"}, false, {}},
    };
    for (const auto& c : cases) {
        // argv[0] is only a program name. The const_cast is there because wants_window takes
        // char**.
        std::vector<char*> argv{const_cast<char*>("korvane")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.back());
        // Seeded with text so the check below proves that wants_window overwrites the output, even
        // with an empty name, whenever it picks the window.
        QString file = QStringLiteral("left over");
        EXPECT_EQ(wants_window(static_cast<int>(argv.size()), argv.data(), file), c.window);
        if (c.window) {
            EXPECT_EQ(file, c.file);
        }
    }
}

}  // namespace
}  // namespace app
