#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrune {

// The in-memory ini object behind ini/kestrune.ini. Section and key names match without regard
// to case; a value is the text after the first '=' of its line. Writes change only memory: the
// file is rewritten by flush(), which the close sequence calls once.
class SettingsStore
{
public:
    explicit SettingsStore(std::filesystem::path path);

    const std::filesystem::path &path() const { return m_path; }

    // Loads the file when it exists. A missing file is not an error (a first run); an unreadable
    // one leaves the store empty and says why.
    bool load(std::string *error = nullptr);

    // Replaces the store's content by the settings in text, as load does with a file's bytes.
    void assign(std::string_view text);

    std::string readText(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    // A CR or LF in the section, key or value is dropped: written raw it would start a new line
    // of the file, and with it a key or a section of its own at the next start.
    void writeText(std::string_view section, std::string_view key, std::string_view value);
    bool keyExists(std::string_view section, std::string_view key) const;
    bool sectionExists(std::string_view section) const;
    void deleteKey(std::string_view section, std::string_view key);
    void eraseSection(std::string_view section);
    // Key names of a section in file order, as first written.
    std::vector<std::string> sectionKeys(std::string_view section) const;

    // The text the file gets: sections in order, each followed by one empty line, CR LF.
    std::string serialize() const;
    // Rewrites the whole file atomically; on failure the old file stays whole.
    bool flush(std::string *error = nullptr) const;

private:
    struct NoCaseHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };
    struct NoCaseEqual
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    struct Section
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> lines;
        std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual> index;
        void reindex();
    };

    Section *findSection(std::string_view name);
    const Section *findSection(std::string_view name) const;
    void parse(std::string_view text);

    std::filesystem::path m_path;
    std::vector<std::unique_ptr<Section>> m_sections;
};

} // namespace kestrune
