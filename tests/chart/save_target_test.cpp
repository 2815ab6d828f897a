// Files that take their names only when complete: permissions, links, numbered names, and
// several files published together or not at all.
#include "chart/export/save_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "chart/errors.h"

using namespace chart;

namespace {

// Each test gets its own temporary folder; the helpers write, read and inspect files in it by
// name.
class SaveTarget : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The chmod after writing sets the exact mode whatever the process umask is.
    void put(const QString& name, const QByteArray& bytes, mode_t mode = 0644) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ::chmod(QFile::encodeName(path(name)).constData(), mode);
    }
    // A missing file reads as (none), so a content check also shows when a name was never created.
    QByteArray content(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    mode_t mode(const QString& name) const {
        struct stat st {};
        ::stat(QFile::encodeName(path(name)).constData(), &st);
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        return st.st_mode & 07777;
    }
    QStringList entries() const {
        // Hidden and System are included so any leftover entry, hidden or not, shows up in the
        // list.
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // A finished file for `name` holding `bytes`.
    std::unique_ptr<PendingFile> pending(const QString& name, const QByteArray& bytes,
                                         ExistingFile existing = ExistingFile::Replace) const {
        // The file is written and finished but not published, so its final name is not yet taken.
        auto f = std::make_unique<PendingFile>(path(name), existing);
        f->write(bytes);
        f->finish();
        return f;
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(SaveTarget, ReplacingKeepsPermissionsLinksAndNumberedNamesKeepEarlierFiles) {
    put("shared.csv", "old", 0640);
    put("real.svg", "old");
    ASSERT_TRUE(QFile::link("real.svg", path("link.svg")));
    put("chart.jpg", "first");
    put("chart-2.jpg", "second");

    // umask can only be read by setting it, so it is set to 0 and restored at once.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    auto shared = pending("shared.csv", "new table");
    auto fresh = pending("fresh.png", "new image");
    auto link = pending("link.svg", "through the link");
    auto numbered = pending("chart.jpg", "third", ExistingFile::KeepAndNumber);
    auto bare = pending("notes", "no extension", ExistingFile::KeepAndNumber);
    // Finished but unpublished, the new file must not yet be visible under its name.
    EXPECT_FALSE(QFileInfo::exists(path("fresh.png"))) << "visible before publish";
    for (auto* f : {shared.get(), fresh.get(), link.get(), numbered.get(), bare.get()})
        publish({f});

    EXPECT_EQ(content("shared.csv"), "new table");
    EXPECT_EQ(mode("shared.csv"), 0640u);
    EXPECT_EQ(content("fresh.png"), "new image");
    // A newly created file gets 0666 less the umask, as a plain file creation would.
    EXPECT_EQ(mode("fresh.png"), 0666u & ~umask);
    EXPECT_TRUE(QFileInfo(path("link.svg")).isSymLink());
    EXPECT_EQ(content("real.svg"), "through the link");
    // chart.jpg and chart-2.jpg both exist, so the number goes on to 3, placed before the
    // extension.
    EXPECT_EQ(numbered->path(), path("chart-3.jpg"));
    EXPECT_EQ(content("chart.jpg"), "first");
    EXPECT_EQ(content("chart-2.jpg"), "second");
    EXPECT_EQ(content("chart-3.jpg"), "third");
    // notes did not exist, so KeepAndNumber leaves its name unchanged, even with no extension.
    EXPECT_EQ(bare->path(), path("notes"));
    EXPECT_EQ(entries(), (QStringList{"chart-2.jpg", "chart-3.jpg", "chart.jpg", "fresh.png",
                                      "link.svg", "notes", "real.svg", "shared.csv"}));
}

TEST_F(SaveTarget, FilesPublishedTogetherTakeTheirNamesAllOrNone) {
    put("rose.png", "earlier image");
    put("table.csv", "earlier table");
    auto image = pending("rose.png", "new image");
    auto table = pending("table.csv", "new table");
    auto fresh = pending("fresh.png", "new");
    // The table's name turns into a folder before publishing: the second rename fails.
    ASSERT_TRUE(QFile::remove(path("table.csv")));
    ASSERT_TRUE(QDir().mkdir(path("table.csv")));
    try {
        publish({fresh.get(), image.get(), table.get()});
        ADD_FAILURE() << "published over a folder";
    } catch (const ExportError& e) {
        EXPECT_NE(std::string(e.what()).find("table.csv"), std::string::npos) << e.what();
    }
    // rose.png came before the failing rename, yet its earlier content is back and fresh.png is
    // gone, so renames done before a failure are undone.
    EXPECT_EQ(content("rose.png"), "earlier image");
    EXPECT_EQ(entries(), (QStringList{"rose.png", "table.csv"}));

    // Unfinished, nothing is published.
    PendingFile unfinished(path("rose.png"));
    // A file that was never finished cannot be published, and its target keeps its content.
    EXPECT_THROW(publish({&unfinished}), ExportError);
    EXPECT_EQ(content("rose.png"), "earlier image");
}

}  // namespace
