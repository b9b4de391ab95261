#pragma once

#include <string>

namespace testsupport {

// One schedule import line with its groups in their columns (blanks elsewhere), as an outside
// scheduling system writes it: type 1-2, cart 4-11, title 13-36, run seconds 38-41, date
// mm/dd/yy at 45-52, time hh:mm:ss at 54-61, intro 72-73, extro 75-76.
struct ImportLine {
    std::string type = " 2";
    std::string cart;
    std::string title;
    std::string run;
    std::string month, day, year;
    std::string hour, minute, second;
    std::string intro, extro;

    std::string text() const {
        std::string line(128, ' ');
        auto put = [&](std::size_t column, const std::string& value, std::size_t width) {
            line.replace(column - 1, std::min(value.size(), width), value.substr(0, width));
        };
        put(1, type, 2);
        put(4, cart, 8);
        put(13, title, 24);
        put(38, run, 4);
        put(45, month, 2);
        put(47, "/", 1);
        put(48, day, 2);
        put(50, "/", 1);
        put(51, year, 2);
        put(54, hour, 2);
        put(56, ":", 1);
        put(57, minute, 2);
        put(59, ":", 1);
        put(60, second, 2);
        put(72, intro, 2);
        put(75, extro, 2);
        return line;
    }
};

// A traffic line of Monday 16 March 2026 at hh:mm:ss.
inline std::string mondayLine(const std::string& cart, const std::string& title,
                              const std::string& run, const std::string& hour,
                              const std::string& minute, const std::string& second,
                              const std::string& type = " 2") {
    ImportLine l;
    l.type = type;
    l.cart = cart;
    l.title = title;
    l.run = run;
    l.month = "03";
    l.day = "16";
    l.year = "26";
    l.hour = hour;
    l.minute = minute;
    l.second = second;
    return l.text();
}

} // namespace testsupport
