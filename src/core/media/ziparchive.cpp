#include "core/media/ziparchive.h"

#include "core/text/textutil.h"

#include <zip.h>

namespace kestrune {

void ZipArchive::Closer::operator()(zip *archive) const
{
    zip_discard(archive);
}

ZipArchive::ZipArchive() = default;
ZipArchive::~ZipArchive() = default;
ZipArchive::ZipArchive(ZipArchive &&) noexcept = default;
ZipArchive &ZipArchive::operator=(ZipArchive &&) noexcept = default;

bool ZipArchive::open(const std::filesystem::path &path, std::string *error)
{
    close();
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
    if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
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
        st.size > limit)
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
