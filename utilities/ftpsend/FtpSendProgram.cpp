/*
 * Joins the sender to its upload client and to the account read from file, logging that reading's
 * notes; upload_ is built first, because sender_ takes a reference to it.
 */
#include "utilities/ftpsend/FtpSendProgram.h"

#include <ostream>

namespace kestrane::ftpsend {
namespace {

common::SupportAccount loadAccount(const std::filesystem::path& file, std::ostream& log) {
    common::SupportAccountLoad loaded = common::loadSupportAccount(file);
    for (const std::string& note : loaded.notes)
        log << "Ombrix-FTP: " << note << std::endl;
    return loaded.account;
}

} // namespace

FtpSendProgram::FtpSendProgram(const Services& s)
    : sender_({s.clock, s.timers, s.dialogs, upload_, s.log}, loadAccount(s.accountFile, s.log),
              findDataFolder(s.startFolder)) {}

} // namespace kestrane::ftpsend
