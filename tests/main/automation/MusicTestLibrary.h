#pragma once

#include "main/library/DirectoryInfo.h"

#include <filesystem>
#include <string>

namespace musictest {

// The coded file name of a song: cart, title, text, intro, extro, type, dates, flag, runtime.
inline std::string songFileName(const std::string& cart, const std::string& title,
                                const std::string& text) {
    return cart + "+" + title + "+" + text + "+02.0+03.0+M+01_01_2024+12_31_2030+0+03_10_0+.wav";
}

// Puts a cart at `index` of row 1 (and raises DirectoryCount to cover it).
inline void putCart(kestrane::library::Directory& dir, int index, const std::string& cart,
                    const std::string& title, const std::string& text, const std::string& type,
                    const std::filesystem::path& folder = "/library") {
    auto& e = dir[index];
    e.clear();
    e.Cart = cart;
    e.Title = title;
    e.Text = text;
    e.Type = type;
    e.Runtime = "03:10.0";
    e.Intro = "02.0";
    e.Extro = "03.0";
    e.Path = (folder / songFileName(cart, title, text)).string();
    if (dir.DirectoryCount < index)
        dir.DirectoryCount = index;
}

} // namespace musictest
