#pragma once

#include "exact/handwork.h"
#include "solution/mathdoc.h"

#include <string>
#include <vector>

// A session of row operations by hand (exact/handwork.h) in words and on the
// page: what the window's status line, its hint and its history show.
namespace kv {

// The status line: what has been reached ("Ступенчатый вид", "Приведённый
// ступенчатый вид", "Слева E", "Строка 3 противоречива: 0 = 5"), and for a
// square A how the determinant follows.
std::string HandStatusText(const HandSession& session);

// "Подсказка": the rule's next step in words and in the compact form, or
// that there is none left.
std::string HandHintText(const HandSession& session);

// The page of the work: the start, each step in effect with its operation
// and matrix (stepLines[k] is the line of step k, k = 0 the start), then
// the undone steps under a note; the inverse or the solution read off when E
// stands on the left.
struct HandPage {
    MathDoc doc;
    std::vector<int> stepLines; // line index of the start and of every step of steps()
};
// matrices >= 0 bounds the matrices typeset, for a screen that lays the page
// out again after every operation: only the start, the last `matrices` steps
// up to the current one and the two after it carry their matrix; the others
// are their operation alone. The copy forms take the whole page (-1).
HandPage HandDoc(const HandSession& session, int matrices = -1);

// The matrices a screen shows at most (HandDoc's bound).
inline constexpr int HandScreenMatrices = 16;

} // namespace kv
