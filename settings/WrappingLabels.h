#pragma once

namespace velomi {

class View;

// A wrapping label first measured before its column had a width keeps its one-line height;
// this measures again every wrapping label under `root` whose frame is shorter than its text.
void remeasureWrappingLabels(View& root);

} // namespace velomi
