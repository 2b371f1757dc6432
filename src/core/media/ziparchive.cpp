#include "core/media/ziparchive.h"

#include "core/text/textutil.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace kestrune {

namespace {

// No bytes have the CRC-32 0, so an entry listed empty with any other CRC lost its data: libzip
// reads nothing from it and never gets to compare the sum.
bool emptyButChecksummed(const zip_stat_t &st)
{
    return st.size == 0 && (st.valid & ZIP_STAT_CRC) && st.crc != 0;
}

// libzip reads the central directory entry by entry, seeking before each one; over a plain
// stdio file that costs a system call and a fresh 4 KB read per entry, which for an artwork
// pack of 40,000 entries is most of the opening time. This read-only source keeps one block of
// the file in memory and serves the reads inside it without touching the file.
struct BlockFile
{
    std::FILE *file = nullptr;
    std::uint64_t size = 0;
    std::uint64_t pos = 0;
    std::vector<char> block;
    std::uint64_t blockStart = 0;
    std::size_t blockLength = 0;
    zip_error_t error{};

    static constexpr std::size_t kBlock = 256 * 1024;

    bool seekFile(std::uint64_t offset)
    {
#ifdef _WIN32
        return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
        return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
    }

    zip_int64_t read(char *out, std::uint64_t length)
    {
        std::uint64_t done = 0;
        while (done < length && pos < size) {
            if (pos >= blockStart && pos < blockStart + blockLength) {
                const std::uint64_t n = std::min<std::uint64_t>(length - done, blockStart + blockLength - pos);
                std::memcpy(out + done, block.data() + (pos - blockStart), static_cast<std::size_t>(n));
                done += n;
                pos += n;
                continue;
            }
            if (!seekFile(pos)) {
                zip_error_set(&error, ZIP_ER_SEEK, errno);
                return -1;
            }
            if (length - done >= kBlock) {
                // Large reads (an entry's data) go straight to the caller.
                const std::size_t n = std::fread(out + done, 1, static_cast<std::size_t>(length - done), file);
                if (n == 0)
                    break;
                done += n;
                pos += n;
                continue;
            }
            block.resize(kBlock);
            blockStart = pos;
            blockLength = std::fread(block.data(), 1, kBlock, file);
            if (blockLength == 0)
                break; // the file is shorter than it was: the caller sees a short read
        }
        return static_cast<zip_int64_t>(done);
    }

    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *self = static_cast<BlockFile *>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            self->pos = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return self->read(static_cast<char *>(data), length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t))
                return -1;
            auto *st = static_cast<zip_stat_t *>(data);
            zip_stat_init(st);
            st->size = self->size;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error, data, length);
        case ZIP_SOURCE_FREE:
            std::fclose(self->file);
            zip_error_fini(&self->error);
            delete self;
            return 0;
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t target = zip_source_seek_compute_offset(self->pos, self->size, data, length, &self->error);
            if (target < 0)
                return -1;
            self->pos = static_cast<std::uint64_t>(target);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(self->pos);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// libzip turns each entry's DOS time into a time_t with mktime(), and without TZ in the
// environment the C library looks at /etc/localtime again on every call: one stat() per entry.
// Naming the same zone file once keeps the local time as it is and saves those calls.
void keepLocalTimeZoneLoaded()
{
#ifndef _WIN32
    static const bool done = [] {
        if (!std::getenv("TZ"))
            setenv("TZ", ":/etc/localtime", 0);
        tzset();
        return true;
    }();
    (void)done;
#endif
}

zip *openBlockFile(const std::filesystem::path &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Shorter than the end record of an empty archive: not a zip archive (libzip would take an
    // empty file for a new archive).
    if (ec || size < 22) {
        std::fclose(file);
        return nullptr;
    }
    auto *state = new BlockFile;
    state->file = file;
    state->size = size;
    zip_error_init(&state->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(&BlockFile::callback, state, &error);
    if (!source) {
        std::fclose(file);
        zip_error_fini(&state->error);
        delete state;
        zip_error_fini(&error);
        return nullptr;
    }
    zip *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive)
        zip_source_free(source); // frees the state too
    return archive;
}

} // namespace

void ZipArchive::Closer::operator()(zip *archive) const
{
    zip_discard(archive);
}

void ZipArchive::prepareForThreads()
{
    keepLocalTimeZoneLoaded();
}

ZipArchive::ZipArchive() = default;
ZipArchive::~ZipArchive() = default;
ZipArchive::ZipArchive(ZipArchive &&) noexcept = default;
ZipArchive &ZipArchive::operator=(ZipArchive &&) noexcept = default;

bool ZipArchive::open(const std::filesystem::path &path, std::string *error)
{
    close();
    keepLocalTimeZoneLoaded();
    if (zip *archive = openBlockFile(path)) {
        m_zip.reset(archive);
        return true;
    }
    // The plain way again, for its error text (a file that is missing or not a zip archive).
    int code = 0;
    zip *archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        if (error) {
            zip_error_t zerror;
            zip_error_init_with_code(&zerror, code);
            *error = zip_error_strerror(&zerror);
            zip_error_fini(&zerror);
        }
        return false;
    }
    m_zip.reset(archive);
    return true;
}

void ZipArchive::close()
{
    m_zip.reset();
}

std::optional<std::vector<ZipArchive::Entry>> ZipArchive::entries() const
{
    if (!m_zip)
        return std::nullopt;
    const zip_int64_t count = zip_get_num_entries(m_zip.get(), 0);
    if (count < 0)
        return std::nullopt;
    std::vector<Entry> result;
    result.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            return std::nullopt;
        Entry entry;
        if (st.valid & ZIP_STAT_NAME)
            entry.name = st.name;
        entry.hasCrc = (st.valid & ZIP_STAT_CRC) != 0;
        if (entry.hasCrc)
            entry.crc = st.crc;
        if (st.valid & ZIP_STAT_SIZE)
            entry.size = st.size;
        result.push_back(std::move(entry));
    }
    return result;
}

std::vector<std::string> ZipArchive::entryNames() const
{
    std::vector<std::string> names;
    if (!m_zip)
        return names;
    const zip_int64_t count = zip_get_num_entries(m_zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char *name = zip_get_name(m_zip.get(), static_cast<zip_uint64_t>(i), 0))
            names.emplace_back(name);
    }
    return names;
}

std::int64_t ZipArchive::findEntry(std::string_view name) const
{
    if (!m_zip)
        return -1;
    const std::string wanted(name);
    const zip_int64_t index = zip_name_locate(m_zip.get(), wanted.c_str(), ZIP_FL_NOCASE);
    return index < 0 ? -1 : index;
}

std::optional<std::string> ZipArchive::extract(std::string_view name) const
{
    const std::int64_t index = findEntry(name);
    if (index < 0)
        return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        emptyButChecksummed(st))
        return std::nullopt;
    // Artwork entries are small; anything claiming more than 256 MiB is not one of ours.
    if (st.size > (256u << 20))
        return std::nullopt;
    zip_file_t *file = zip_fopen_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return std::nullopt;
    std::string data(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t read = zip_fread(file, data.data(), st.size);
    zip_fclose(file);
    if (read < 0 || static_cast<zip_uint64_t>(read) != st.size)
        return std::nullopt;
    return data;
}

std::int64_t ZipArchive::entryCount() const
{
    if (!m_zip)
        return 0;
    const zip_int64_t count = zip_get_num_entries(m_zip.get(), 0);
    return count < 0 ? 0 : count;
}

std::string_view ZipArchive::nameAt(std::int64_t index) const
{
    if (!m_zip || index < 0)
        return {};
    const char *name = zip_get_name(m_zip.get(), static_cast<zip_uint64_t>(index), 0);
    return name ? std::string_view(name) : std::string_view();
}

bool ZipArchive::extractInto(std::int64_t index, std::string &buffer, std::uint64_t limit) const
{
    buffer.clear();
    if (!m_zip || index < 0)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > limit || emptyButChecksummed(st))
        return false;
    zip_file_t *file = zip_fopen_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return false;
    buffer.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t read = st.size == 0 ? 0 : zip_fread(file, buffer.data(), st.size);
    // One more read reaches the end of the stream, where libzip compares the CRC-32: a stream
    // longer than its directory entry, or garbled data, shows there.
    char probe = 0;
    const zip_int64_t extra = zip_fread(file, &probe, 1);
    zip_fclose(file);
    if (read < 0 || static_cast<zip_uint64_t>(read) != st.size || extra != 0) {
        buffer.clear();
        return false;
    }
    return true;
}

} // namespace kestrune
