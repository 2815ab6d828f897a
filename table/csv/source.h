#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace table::csv {

/// The text of a reading: a regular file, mapped where it can be and read into memory where
/// not, or text already in memory. It alone knows the file; the reading asks it to map pages
/// ahead of the parse position and to give back the pages behind it, so that a reading holds
/// only a slice of a large file in memory at a time. For text in memory those are no-ops.
class Source {
public:
    /// Names a file to open.
    struct File {
        const std::string& path;
    };

    /// Text in memory, which must outlive the source.
    explicit Source(std::string_view text) : m_text(text) {}
    /// A regular file. Anything else (a device such as /dev/zero, a pipe) could run without
    /// end, and is refused. Throws ParseError naming the path when it cannot be opened or read.
    /// A page of the mapping that can no longer be read (the file was cut under the reading,
    /// or its device failed) reads as zeros instead of stopping the process, and the reading
    /// must end with checkUnchanged().
    explicit Source(File file);
    ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    std::string_view text() const { return m_text; }
    /// Throws ChangedError naming `path` when the file shrank since it was opened or a page of
    /// it could not be read: what was read of it mixes old and new text, or zeros.
    void checkUnchanged(const std::string& path) const;
    /// Whether the text is a mapped file, whose pages are worth mapping and giving back.
    bool mapped() const { return m_map != nullptr; }

    /// Maps the pages of [from, to) in one call, ahead of the parser, instead of one fault
    /// per few pages. A hint: where the kernel cannot, the pages fault in as read.
    void mapAhead(const char* from, const char* to) const;
    /// The start of the page that holds `p`, and the start of the first page at or after it.
    const char* pageStart(const char* p) const;
    const char* nextPageStart(const char* p) const;
    /// Gives back the whole pages from `from` (the start of a page) up to the page that holds
    /// `to`; they stay in the page cache, and touching them again reads them back. Returns
    /// where the pages not given back begin.
    const char* giveBack(const char* from, const char* to) const;

    /// The line ends in `part`, a part of text(). The part of a mapped file is counted from
    /// copies read into a small buffer, which leaves the mapping untouched for the parse to
    /// map once; safe to call from several threads at once.
    std::size_t lineEnds(std::string_view part) const;

private:
    [[noreturn]] void failErrno(const std::string& path, const char* what);

    std::string_view m_text;
    int m_fd = -1;
    void* m_map = nullptr;
    std::size_t m_size = 0;  // of the mapping
    std::size_t m_fileSize = 0;
    int m_guard = -1;  // the mapping's place among those whose faults are caught
    std::string m_buffer;
};

/// Reads with `read` from the file `input`, which it must not outlive, and gives its result;
/// when the file changed under the reading, throws ChangedError instead, whatever the reading
/// gave or threw.
template <typename Read>
auto readUnchanged(const Source& input, const std::string& path, Read&& read) {
    auto result = [&] {
        try {
            return read();
        } catch (...) {
            input.checkUnchanged(path);
            throw;
        }
    }();
    input.checkUnchanged(path);
    return result;
}

/// The line ends in `text`.
std::size_t countLineEnds(std::string_view text);

}  // namespace table::csv
