// The 14 marker shapes, drawn as pen strokes about their centre.
#include "plot/symstk.hpp"

#include "plot/pltpen.hpp"

namespace {

// One stroke: a pen-up move (M) or a pen-down draw (D) to the vertex
// (a, b) in half-sizes from the centre.
struct Stroke {
  char op;
  float a, b;
};

// Points into the constant stroke tables below and owns nothing.
struct Shape {
  const Stroke* strokes;
  int count;
};

constexpr Stroke kSquare[] = {{'M', -1, -1}, {'D', 1, -1}, {'D', 1, 1}, {'D', -1, 1}, {'D', -1, -1}};
constexpr Stroke kOctagon[] = {{'M', -0.5f, 1},  {'D', 0.5f, 1},   {'D', 1, 0.5f},  {'D', 1, -0.5f}, {'D', 0.5f, -1},
                               {'D', -0.5f, -1}, {'D', -1, -0.5f}, {'D', -1, 0.5f}, {'D', -0.5f, 1}};
// The triangle reaches 1 above the centre but 0.5 below it, so its box is not centred on the
// marker point.
constexpr Stroke kTriangle[] = {{'M', 0, 1}, {'D', -1, -0.5f}, {'D', 1, -0.5f}, {'D', 0, 1}};
constexpr Stroke kPlus[] = {{'M', 1, 0}, {'D', -1, 0}, {'M', 0, 1}, {'D', 0, -1}};
constexpr Stroke kCross[] = {{'M', -1, -1}, {'D', 1, 1}, {'M', -1, 1}, {'D', 1, -1}};
constexpr Stroke kDiamond[] = {{'M', -1, 0}, {'D', 0, 1}, {'D', 1, 0}, {'D', 0, -1}, {'D', -1, 0}};
constexpr Stroke kRoofPlus[] = {{'M', 1, 0},  {'D', -1, 0}, {'M', 0, 1}, {'D', 0, -1},
                                {'M', -1, 0}, {'D', 0, 1},  {'D', 1, 0}};
constexpr Stroke kTopBarCross[] = {{'M', -1, -1}, {'D', 1, 1}, {'M', -1, 1}, {'D', 1, -1}, {'M', -1, 1}, {'D', 1, 1}};
constexpr Stroke kZ[] = {{'M', -1, 1}, {'D', 1, 1}, {'M', -1, -1}, {'D', 1, -1}, {'M', -1, -1}, {'D', 1, 1}};
constexpr Stroke kY[] = {{'M', -1, 1}, {'D', 0, 0}, {'D', 1, 1}, {'M', 0, 0}, {'D', 0, -1}};
constexpr Stroke kSpokedSquare[] = {{'M', 0, 0},        {'D', 1, 1},  {'M', -1, -1},      {'D', -0.5f, -0.5f},
                                    {'D', 0.5f, -0.5f}, {'D', 1, -1}, {'M', 0.5f, -0.5f}, {'D', 0.5f, 0.5f},
                                    {'D', -0.5f, 0.5f}, {'D', -1, 1}, {'M', -0.5f, 0.5f}, {'D', -0.5f, -0.5f}};
constexpr Stroke kStar[] = {{'M', -1, -1}, {'D', 1, 1},  {'M', -1, 1}, {'D', 1, -1},
                            {'M', 1, 0},   {'D', -1, 0}, {'M', 0, 1},  {'D', 0, -1}};
constexpr Stroke kBarredCross[] = {{'M', -1, -1}, {'D', 1, 1}, {'M', -1, 1},  {'D', 1, -1},
                                   {'M', -1, 1},  {'D', 1, 1}, {'M', -1, -1}, {'D', 1, -1}};
constexpr Stroke kBar[] = {{'M', 0, 1}, {'D', 0, -1}};

// Takes the count from the array type, so a table can gain or lose strokes without a number to
// keep in step.
template <int N>
constexpr Shape shape(const Stroke (&s)[N]) {
  return Shape{s, N};
}

// The position in this table is the shape number. A new or moved entry also affects the divisor 14
// in SYMSTK and the numbers listed in open_shape and centre_marked.
constexpr Shape kShapes[14] = {shape(kSquare),       shape(kOctagon),  shape(kTriangle),    shape(kPlus), shape(kCross),
                               shape(kDiamond),      shape(kRoofPlus), shape(kTopBarCross), shape(kZ),    shape(kY),
                               shape(kSpokedSquare), shape(kStar),     shape(kBarredCross), shape(kBar)};

// Shapes drawn once whatever the fill count.
bool open_shape(int k) { return k == 3 || k == 4 || k == 8 || k == 9 || k == 11 || k == 13; }

// Shapes that end with a mark at their centre.
bool centre_marked(int k) { return k == 0 || k == 1 || k == 2 || k == 5; }

}  // namespace

void SYMSTK(float x, float y, float size, int isym, int nfill) {
  const int k = isym % 14;
  // The remainder keeps the sign of ISYM, so -15 gives -1 and draws nothing, while -14 gives 0 and
  // draws a square.
  if (k < 0) return;
  int n = nfill;
  if (nfill <= 0) n = 1;
  if (nfill > 20) n = 3;
  // Comes after the limits on NFILL because it overrides them.
  if (open_shape(k)) n = 1;
  const float h = size / 2.0f;
  // The copies shrink evenly: size 6 with three copies has H = 3 and a step of 1, giving
  // half-sizes 3, 2 and 1. A single copy needs no step.
  const float step = n > 1 ? h / static_cast<float>(n) : 0.0f;
  const Shape& s = kShapes[k];
  for (int j = 1; j <= n; ++j) {
    const float half = h - static_cast<float>(j - 1) * step;
    for (int i = 0; i < s.count; ++i) {
      const Stroke& st = s.strokes[i];
      PLTPEN(x + st.a * half, y + st.b * half, st.op == 'M' ? 3 : 2);
    }
  }
  if (centre_marked(k)) {
    // With several copies N steps use up H, so HC is about 0 and the mark is a dot. With one copy
    // the step is 0 and HC stays H, so a line runs from the top to the centre: for size 4, from y
    // + 2 down to y.
    const float hc = h - static_cast<float>(n) * step;
    PLTPEN(x, y + hc, 3);
    PLTPEN(x, y, 2);
  }
}
