// The message of a failed file access: which file, where, and why, in one readable line.
#include "HexFunctions.h"

#include <utility>

namespace morvane {
namespace {

std::string describe(const std::string& path, std::int32_t position, const std::string& action,
                     const std::string& cause)
{
    std::string text = path + ": " + action;
    // Position 0 stands for "the file as a whole" (opening it for a layout check, say).
    if (position > 0) {
        text += " at position " + std::to_string(position);
    }
    if (!cause.empty()) {
        text += ": " + cause;
    }
    return text;
}

std::string joined(const std::string& action, const std::string& cause)
{
    return cause.empty() ? action : action + ": " + cause;
}

} // namespace

FileAccessError::FileAccessError(std::string path, std::int32_t position, std::string reason)
    : std::runtime_error(describe(path, position, reason, {})), m_path(std::move(path)),
      m_position(position), m_reason(std::move(reason))
{}

FileAccessError::FileAccessError(std::string path, std::int32_t position, const std::string& action,
                                 const std::string& cause)
    : std::runtime_error(describe(path, position, action, cause)), m_path(std::move(path)),
      m_position(position), m_reason(joined(action, cause))
{}

} // namespace morvane
