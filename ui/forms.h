#pragma once

// The single instances of the fixed windows, created at start-up by
// CreateWindows() (Unit1) in this order and kept for the whole run.
class TForm1;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class Tk_DialogForm;

extern TForm1* Form1;
extern TForm4* Form4;
extern TForm5* Form5;
extern TForm6* Form6;
extern TForm7* Form7;
extern TForm8* Form8;
extern Tk_DialogForm* k_DialogForm;
