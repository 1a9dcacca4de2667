#pragma once
// The example zelomar.ini of a one-menu project, as the wizard writes it for
// two marks on menu 1 and a confirmed Configuration dialog with the default
// title and chimes.wav for every sound.

namespace zm::testing {

inline constexpr const char* kExampleProjectIni =
    "[Rectangles1]\r\n"
    "1=12,40,180,72\r\n"
    "2=12,80,180,112\r\n"
    "[Executable1]\r\n"
    "1=..\\bin\\myprog.exe\r\n"
    "2=_menu2\r\n"
    "[QuitAfterExecute1]\r\n"
    "1=TRUE\r\n"
    "2=FALSE\r\n"
    "[General]\r\n"
    "Title=Change this to the wording you want in the title bar\r\n"
    "[PassOverSound]\r\n"
    "1=chimes.wav\r\n"
    "[SelectSound]\r\n"
    "1=chimes.wav\r\n"
    "[MenuChangeSound]\r\n"
    "1=chimes.wav\r\n";

}  // namespace zm::testing
