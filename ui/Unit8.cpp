#include "Unit8.h"

TForm8::TForm8(QWidget* parent) : QWidget(parent) {}

TForm8::~TForm8() = default;
