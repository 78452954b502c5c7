#pragma once

// The text of the settings file: the INI form earlier versions wrote
// through QSettings, read and edited here without it. The program's values
// live at the top level, which is the `[General]` section (any letter case)
// and whatever comes before the first section.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamarind::shell {

struct SettingText {
    std::string_view name;
    std::string text;
};

// The text stored for `name` at the top level of `file`, read as QSettings
// reads it: blanks around the key and the value dropped, a '"' quoted part
// taken literally with its backslash escapes, ';' outside quotes starting a
// comment, a '\' at the line's end continuing it, "@@" for a leading '@'
// and "@String(...)" for a text. The last entry of the name wins. Nothing
// when the name is missing or its value is not one text (a list, a byte
// array, another stored type).
std::optional<std::string> stored_text(std::string_view file, std::string_view name);

// `file` with each of `values` stored at the top level: the name's first
// entry replaced in place and its later ones removed, or a new entry at the
// end of the first `[General]` section (a new section at the start of the
// file when there is none). Every other byte stays as it was. The texts
// must be plain (digits and '-').
std::string with_texts(std::string_view file, std::span<const SettingText> values);

}  // namespace tamarind::shell
