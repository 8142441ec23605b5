// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramContext.h"

namespace winnow::gui {

// The settings read the directory from m_application, which works because that member is declared,
// and so initialised, first. A null user is replaced by a plain QtUserInteraction, so user() can
// always dereference.
ProgramContext::ProgramContext(std::filesystem::path programDirectory,
                               std::unique_ptr<QtUserInteraction> user)
    : m_application(std::move(programDirectory))
    , m_settings(Settings::defaults(m_application.programDirectory))
    , m_user(user ? std::move(user) : std::make_unique<QtUserInteraction>()) {}

ProgramContext::~ProgramContext() = default;

bool ProgramContext::readSettings() {
    bool wasRead = false;
    m_settings = Settings::load(m_application.programDirectory, &wasRead);
    // A directory the file names relatively is one in the program directory; from here on
    // every directory the program uses is absolute.
    for (std::string &directory : m_settings.directories)
        directory = m_application.resolve(directory).string();
    m_settings.csvDirectory = m_application.resolve(m_settings.csvDirectory).string();
    m_application.setCurrentDataTypeNumber(m_settings.currentDataType);
    m_application.readRecentFiles();
    m_import.folders.read(m_application.programDirectory);
    return wasRead;
}

bool ProgramContext::writeSettings() {
    m_settings.currentDataType = m_application.currentDataTypeNumber();
    m_application.writeRecentFiles();
    m_import.folders.write(m_application.programDirectory);
    return m_settings.write(m_application.programDirectory);
}

} // namespace winnow::gui
