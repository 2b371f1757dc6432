#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>

namespace kestrune::test {

// The trash of a test lives in the test's own folder, not in the user's: XDG_DATA_HOME points
// into it for the guard's life. A variable that was unset is unset again afterwards, never left
// empty, since an empty one would make the next test's trash land in the working folder.
class TrashInTestFolder
{
public:
    explicit TrashInTestFolder(const std::filesystem::path &folder)
        : m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        , m_old(qgetenv("XDG_DATA_HOME"))
    {
        std::filesystem::create_directories(folder / "share");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder / "share").string()));
    }
    ~TrashInTestFolder()
    {
        if (m_wasSet)
            qputenv("XDG_DATA_HOME", m_old);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    TrashInTestFolder(const TrashInTestFolder &) = delete;
    TrashInTestFolder &operator=(const TrashInTestFolder &) = delete;

private:
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace kestrune::test
