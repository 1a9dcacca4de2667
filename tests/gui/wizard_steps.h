#pragma once
// The zelomar.ini the wizard's real-window tests leave, on Linux and under
// Wine alike: the same steps must write the same bytes on both systems.
// Steps: two hotspots marked on menu1h.bmp, the first starting
// "record-args.sh one" and quitting after it, the second going to menu 2;
// then the title "Wizard GUI test" and the pass-over sound "pass.wav".

namespace guitest {

inline constexpr const char* kWizardStepsIni =
    "[Rectangles1]\r\n1=20,20,140,70\r\n2=20,100,140,150\r\n"
    "[Executable1]\r\n1=record-args.sh one\r\n2=_menu2\r\n"
    "[QuitAfterExecute1]\r\n1=TRUE\r\n2=FALSE\r\n"
    "[General]\r\nTitle=Wizard GUI test\r\n[PassOverSound]\r\n1=pass.wav\r\n"
    "[SelectSound]\r\n1=Change this to a wav file name like chimes.wav\r\n"
    "[MenuChangeSound]\r\n1=Change this to a wav file name like chimes.wav\r\n";

}  // namespace guitest
