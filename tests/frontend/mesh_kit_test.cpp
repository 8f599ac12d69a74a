// The mesh kit's builders, judged on what they make: closed surfaces wound outwards with the
// volume their parameters say, bevels of the width asked for at any scale, the number of sides
// asked for, and one shape built once for every mesh that asks for it.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/Builtins.h"
#include "frontend/render/MeshKit.h"
#include "support/CaseName.h"

namespace dh::frontend {
namespace {

constexpr float kPi = 3.14159265f;

// Vertices lie in one flat array of six floats each, the position and then the normal. Vertex 2
// has its position at 12 to 14 and its normal at 15 to 17. The index is not checked, so it must be
// below vertexCount().
Vec3 position(const MeshData& m, uint32_t i) {
  return {m.vertices[i * 6], m.vertices[i * 6 + 1], m.vertices[i * 6 + 2]};
}
Vec3 normal(const MeshData& m, uint32_t i) {
  return {m.vertices[i * 6 + 3], m.vertices[i * 6 + 4], m.vertices[i * 6 + 5]};
}

// Every edge, with its vertices welded by position, is met exactly once each way: the surface
// has no hole, no flap and no triangle wound against its neighbours.
::testing::AssertionResult closed(const MeshData& m) {
  using Key = std::tuple<long, long, long>;
  // Rounds a position to a grid of 0.0001 so that it can be compared exactly: 0.50003 becomes
  // 5000. Vertices are matched by place and not by index because a sharp edge repeats its points
  // with different normals, and by index every such edge would look open.
  auto key = [&](uint32_t i) {
    const Vec3 p = position(m, i) * 1e4f;
    return Key{std::lround(p.x), std::lround(p.y), std::lround(p.z)};
  };
  // Counts edges by direction. In a closed surface two neighbours wound alike run along their
  // shared edge in opposite directions, so both (a, b) and (b, a) occur once. A mesh with no
  // triangles leaves the map empty and passes, which is why the tests check for indices first.
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      const Key a = key(m.indices[t + e]), b = key(m.indices[t + (e + 1) % 3]);
      // An edge whose ends weld into one point has no direction to count.
      if (a != b) ++edges[{a, b}];
    }
  for (const auto& [edge, count] : edges) {
    // A missing reverse means the edge borders a hole. A count of 2 means either a neighbour wound
    // the wrong way or more than two triangles on one edge.
    const auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1)
      return ::testing::AssertionFailure()
             << "an edge met " << count << " times one way and "
             << (back == edges.end() ? 0 : back->second) << " the other";
  }
  return ::testing::AssertionSuccess();
}

// The enclosed volume (positive when the triangles wind outwards).
float volume(const MeshData& m) {
  double v = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = position(m, m.indices[t]), b = position(m, m.indices[t + 1]),
               c = position(m, m.indices[t + 2]);
    // The signed volume of the tetrahedron from the origin to the triangle. Parts outside the
    // shape cancel, so the origin may lie anywhere, but only if the surface is closed. The corners
    // (1,0,0), (0,1,0), (0,0,1) give 1/6.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

// Every normal is of unit length and on the side the triangles face.
::testing::AssertionResult normalsOutward(const MeshData& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // Left unnormalised, since only its direction counts below. Its length is twice the triangle's
    // area, and the next line skips triangles too thin to have a dependable direction.
    const Vec3 face = glm::cross(position(m, b) - position(m, a), position(m, c) - position(m, a));
    if (glm::length(face) < 1e-9f) continue;
    for (uint32_t i : {a, b, c}) {
      const Vec3 n = normal(m, i);
      if (std::abs(glm::length(n) - 1.0f) > 1e-3f)
        return ::testing::AssertionFailure() << "a normal of length " << glm::length(n);
      // Only the sign is tested, so a smoothed normal may lean away from its triangle by anything
      // under a right angle. This compares normals with the winding; that the winding itself
      // points outwards is for volume() to show.
      if (glm::dot(n, face) <= 0) return ::testing::AssertionFailure() << "a normal faces in";
    }
  }
  return ::testing::AssertionSuccess();
}

// The area of a regular polygon with its corners at distance r. The expected volumes use it
// because a swept shape has flat sides: 12 sides at radius 0.5 give 0.75, where the circle would
// give 0.785, an error far beyond the tolerance of 1e-3.
float polygonArea(int sides, float r) { return 0.5f * sides * r * r * std::sin(2 * kPi / sides); }

struct ShapeCase {
  const char* what;
  // A plain function pointer, which a lambda without captures converts to. The mesh is thus built
  // when the test runs and not when the table is set up.
  MeshData (*make)();
  // Zero stands for a shape whose volume is not worked out here. The test then asks only that it
  // be positive.
  float volume;     // expected
  float tolerance;  // of it, as a share
};

// The first box loses (4 - pi)r² along its edges, over the straight lengths 0.9, 0.4 and 0.15 left
// after taking a bevel off both ends, and (8 - 4/3 pi)r³ at its corners: 0.125 becomes about
// 0.1214. In the second, the bevel of 0.4 is expected to be held to 0.1, half the thin side. What
// remains is a rod 0.8 long with a half ball at either end, about 0.0293.
const ShapeCase kShapes[] = {
    {"a rounded box",
     [] {
       return roundedBox({1.0f, 0.5f, 0.25f}, 0.05f);
     },
     // The box less its edges and corners beyond the rounding.
     1.0f * 0.5f * 0.25f - (4 - kPi) * 0.05f * 0.05f * (0.9f + 0.4f + 0.15f) -
         (8 - 4.0f / 3 * kPi) * 0.05f * 0.05f * 0.05f,
     0.01f},
    {"a rounded box bevelled past half its thinnest side",
     [] {
       return roundedBox({1.0f, 0.2f, 0.2f}, 0.4f);
     },
     0.8f * kPi * 0.01f + 4.0f / 3 * kPi * 0.001f,
     0.04f},  // a rod with round ends, its round faceted
    {"a box with no bevel",
     [] {
       return roundedBox({2, 1, 1}, 0);
     },
     2.0f, 1e-4f},
    {"a lathe closed by discs at both ends",
     [] {
       return lathe({{0.5f, 0}, {0.5f, 2}}, 12);
     },
     polygonArea(12, 0.5f) * 2, 1e-3f},
    {"a lathe given top to bottom",
     [] {
       return lathe({{0.5f, 2}, {0.5f, 0}}, 12);
     },
     polygonArea(12, 0.5f) * 2, 1e-3f},
    {"a lathe that ends on its axis (a cone)",
     [] {
       return lathe({{0, 1}, {1, 0}}, 24);
     },
     polygonArea(24, 1) / 3, 1e-3f},
    {"a lathe of a vase with sharp and soft bends",
     [] {
       return lathe({{0, 0}, {0.3f, 0}, {0.4f, 0.2f}, {0.35f, 0.5f}, {0.2f, 0.6f}, {0.25f, 0.7f}},
                    16);
     },
     0.0f, 0.0f},
    {"an extruded square",
     [] {
       return extrusion({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.5f);
     },
     0.5f, 1e-4f},
    {"an extruded L given clockwise",
     [] {
       return extrusion({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 1.0f);
     },
     3.0f, 1e-4f},
    {"an extruded outline with a repeated point",
     [] {
       return extrusion({{0, 0}, {1, 0}, {1, 0}, {0.5f, 1}, {0, 0}}, 2.0f);
     },
     1.0f, 1e-4f},
    {"a straight tube",
     [] {
       return tube({{0, 0, 0}, {0, 3, 0}}, 0.1f, 8);
     },
     polygonArea(8, 0.1f) * 3, 1e-3f},
    {"a tube bent round a corner and up a slope",
     [] {
       return tube({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 2}}, 0.05f, 10);
     },
     0.0f, 0.0f},
};

class KitShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(KitShapes, are_closed_wound_outwards_and_hold_their_volume) {
  const ShapeCase& c = GetParam();
  const MeshData m = c.make();
  // Has to stop the test, because closed() and normalsOutward() both pass a mesh with no
  // triangles.
  ASSERT_FALSE(m.indices.empty()) << c.what;
  EXPECT_TRUE(closed(m)) << c.what;
  EXPECT_TRUE(normalsOutward(m)) << c.what;
  // Catches a mesh turned wholly inside out. Its edges still pair up and its normals may still
  // agree with its winding, so the two checks above would let it through.
  EXPECT_GT(volume(m), 0.0f) << c.what;
  if (c.volume > 0) {
    EXPECT_NEAR(volume(m), c.volume, c.volume * c.tolerance) << c.what;
  }
  EXPECT_FALSE(m.twoSided) << c.what;
}

// Test names may hold only letters, digits and underscores, so the descriptions with their spaces
// and brackets go through caseName.
INSTANTIATE_TEST_SUITE_P(Table, KitShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& i) { return dh::test::caseName(i.param.what); });

// Where the flat of the top face ends, along x: the bevel starts there.
float flatTopReach(const MeshData& m, const glm::mat4& model = glm::mat4(1.0f)) {
  // Normals need the inverse transpose of the model. Under an uneven scale the model matrix itself
  // would tilt them, though a normal straight up would stay so.
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
  float reach = 0;
  // Vertices of the flat top are told from those on the bevel by their normals, which must point
  // up to within about a quarter of a degree. A model that tilts the box would leave none to find,
  // and the result would be 0.
  for (uint32_t i = 0; i < m.vertexCount(); ++i)
    if (glm::normalize(normals * normal(m, i)).y > 0.99999f)
      reach = std::max(reach, std::abs(Vec3(model * glm::vec4(position(m, i), 1)).x));
  return reach;
}

TEST(RoundedBox, its_bevel_is_as_wide_as_asked_and_its_size_unchanged) {
  const MeshData m = roundedBox({1.2f, 0.4f, 0.3f}, 0.03f);
  EXPECT_NEAR(flatTopReach(m), 0.6f - 0.03f, 1e-5f);
  Vec3 lo(1e9f), hi(-1e9f);
  for (uint32_t i = 0; i < m.vertexCount(); ++i) {
    lo = glm::min(lo, position(m, i));
    hi = glm::max(hi, position(m, i));
  }
  EXPECT_NEAR(hi.x - lo.x, 1.2f, 1e-5f);
  EXPECT_NEAR(hi.y - lo.y, 0.4f, 1e-5f);
  EXPECT_NEAR(hi.z - lo.z, 0.3f, 1e-5f);
}

// A sweep's ring has as many corners as it has sides.
size_t cornersAtHeight(const MeshData& m, float y) {
  // A set, because a ring can repeat a corner, at its seam or with a second normal at a sharp
  // bend.
  std::set<long> angles;
  for (uint32_t i = 0; i < m.vertexCount(); ++i) {
    const Vec3 p = position(m, i);
    // Points on the axis have no angle and are left out. Angles are brought into 0 to 2 pi and
    // kept in whole milliradians, so -90 degrees becomes 4712. The last remainder folds 6283, a
    // full turn, onto 0; otherwise the seam could count as two corners.
    if (std::abs(p.y - y) < 1e-5f && std::hypot(p.x, p.z) > 1e-4f)
      angles.insert(std::lround(std::fmod(std::atan2(p.z, p.x) + 2 * kPi, 2 * kPi) * 1e3f) % 6283);
  }
  return angles.size();
}

TEST(Lathe, turns_its_profile_in_the_sides_asked_for) {
  for (int sides : {3, 12, 24}) {
    const MeshData m = lathe({{0.2f, 0}, {0.3f, 0.5f}, {0.1f, 1}}, sides);
    EXPECT_EQ(cornersAtHeight(m, 0.5f), static_cast<size_t>(sides)) << sides;
  }
  const MeshData m = tube({{0, 0, 0}, {0, 1, 0}}, 0.1f, 7);
  EXPECT_EQ(cornersAtHeight(m, 0.5f), 0u) << "a straight tube has rings only at its ends";
  EXPECT_EQ(cornersAtHeight(m, 1.0f), 7u);
}

TEST(Lathe, keeps_a_sharp_rim_and_shades_a_gentle_curve_smooth) {
  // A flat top meeting the side at a right angle: the rim's vertices face up or out, never
  // between; the gentle bend below shares one normal.
  const MeshData m = lathe({{0.5f, 0}, {0.55f, 0.5f}, {0.5f, 1}, {0, 1}}, 8);
  bool between = false;
  std::set<long> atBend;
  for (uint32_t i = 0; i < m.vertexCount(); ++i) {
    const Vec3 p = position(m, i), n = normal(m, i);
    // The radius test leaves out the centre of the top. The side leans in by 0.05 over a height of
    // 0.5, so its own normal has a y of about 0.1, and the top's has 1. Anything from 0.2 to 0.99
    // would be a blend of the two.
    if (std::abs(p.y - 1) < 1e-5f && std::hypot(p.x, p.z) > 0.49f && n.y > 0.2f && n.y < 0.99f)
      between = true;
    // Looks at the single corner on the +x axis, so that normals differ only if the bend was
    // split. Split, they would have a y of about -0.1 and +0.1 and make two entries.
    if (std::abs(p.y - 0.5f) < 1e-5f && std::abs(p.z) < 1e-5f && p.x > 0)
      atBend.insert(std::lround(n.y * 1e4f));
  }
  EXPECT_FALSE(between);
  EXPECT_EQ(atBend.size(), 1u) << "one normal where the side bends by 11 degrees";
}

TEST(TextSlab, covers_the_pixels_that_are_at_least_half_covered) {
  // A 5×4 bitmap: an "L" of full pixels, one faint pixel that stays out.
  TextBitmap bm;
  bm.width = 5;
  bm.height = 4;
  // Six pixels reach half coverage, 128 being just enough, while the 60 stays out.
  bm.coverage = {255, 0,   0,   0,  0,  //
                 255, 0,   0,   60, 0,  //
                 200, 0,   0,   0,  0,  //
                 255, 255, 128, 0,  0};
  const MeshData m = textSlab(bm);
  float area = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = position(m, m.indices[t]), b = position(m, m.indices[t + 1]),
               c = position(m, m.indices[t + 2]);
    const Vec3 face = glm::cross(b - a, c - a);
    EXPECT_LT(face.z, 0.0f) << "faces -z, towards who reads it";
    area += 0.5f * glm::length(face);
  }
  // The slab is one unit tall whatever the bitmap's size, so four rows make a pixel 0.25 wide and
  // the six cover 0.375.
  const float pixel = 1.0f / 4;
  EXPECT_NEAR(area, 6 * pixel * pixel, 1e-6f);
  // Two rectangles of two triangles each, with three indices to a triangle. One rectangle per
  // pixel would give 36 indices.
  EXPECT_EQ(m.indices.size(), 4u * 3) << "the upright of the L is one rectangle";
  for (uint32_t i = 0; i < m.vertexCount(); ++i) {
    EXPECT_LE(std::abs(position(m, i).y), 0.5f + 1e-6f);
    EXPECT_LE(std::abs(position(m, i).x), 0.5f * 5 / 4 + 1e-6f);
  }
}

// Googletest makes a new fixture for each test, so the kit starts without shapes and shapeCount()
// counts only what that test asked for.
struct KitFixture : ::testing::Test {
  MeshKit kit;
  // Stands for the life of the object that owns a mesh. The kit is handed it with every request,
  // beside the component.
  std::shared_ptr<Lifetime> life = std::make_shared<Lifetime>();
  engine::MeshRenderer mesh(engine::Primitive p) {
    engine::MeshRenderer m;
    m.primitive = p;
    return m;
  }
  static glm::mat4 scaled(Vec3 s) { return glm::scale(glm::mat4(1.0f), s); }
};

TEST_F(KitFixture, a_rounded_box_keeps_its_bevel_in_metres_whatever_its_scale) {
  for (Vec3 size : {Vec3(1.28f, 2.18f, 0.06f), Vec3(4, 0.1f, 1), Vec3(0.3f, 0.3f, 0.3f)}) {
    engine::MeshRenderer m = mesh(engine::Primitive::Rounded);
    m.bevel = 0.02f;
    const glm::mat4 model = glm::rotate(scaled(size), 0.0f, Vec3(0, 1, 0));
    const KitShape& s = kit.shape(kit.shapeOf(m, life, model));
    // The first size is 1.28 wide, so its flat top must end at 0.64 - 0.02 = 0.62. As the stored
    // shape stays one unit wide, its bevel along x has to be 0.02 / 1.28, about 0.0156, before the
    // object's scale is applied.
    EXPECT_NEAR(flatTopReach(s.mesh, model), size.x * 0.5f - 0.02f, 1e-4f) << size.x;
    EXPECT_NEAR(s.high.x - s.low.x, 1.0f, 1e-5f) << "the unit box, scaled by its object";
  }
}

// The box that holds a mesh's vertices.
std::pair<Vec3, Vec3> bounds(const MeshData& m) {
  // The limits start the wrong way round so that the first vertex replaces both. An empty mesh
  // would return them unchanged.
  Vec3 lo(1e30f), hi(-1e30f);
  for (uint32_t i = 0; i < m.vertexCount(); ++i) {
    lo = glm::min(lo, position(m, i));
    hi = glm::max(hi, position(m, i));
  }
  return {lo, hi};
}

// What is drawn small on screen stands for the full shape: as closed, the same size (a swap
// between them must not make a thing jump), and fewer triangles.
TEST_F(KitFixture, a_coarse_form_is_the_same_shape_in_fewer_triangles) {
  engine::MeshRenderer narrow = mesh(engine::Primitive::Rounded), wide = narrow;
  narrow.bevel = 0.01f;
  wide.bevel = 0.08f;
  engine::MeshRenderer turned = mesh(engine::Primitive::Lathe),
                       bent = mesh(engine::Primitive::Tube);
  turned.profile = {{0.2f, 0, 0}, {0.3f, 0.5f, 0}, {0.1f, 1, 0}};
  turned.sides = 24;
  bent.path = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  bent.radius = 0.05f;
  bent.sides = 12;
  std::vector<std::pair<std::string, std::pair<MeshData, MeshData>>> cases;
  for (auto p :
       {engine::Primitive::Sphere, engine::Primitive::Capsule, engine::Primitive::Cylinder})
    cases.push_back(
        {"primitive " + std::to_string(static_cast<int>(p)), {makeMesh(p), makeMesh(p, true)}});
  for (auto* m : {&narrow, &wide, &turned, &bent}) {
    const KitShape& k = kit.shape(kit.shapeOf(*m, life, scaled({0.8f, 0.5f, 0.4f})));
    cases.push_back({"kit " + std::to_string(static_cast<int>(m->primitive)) + " bevel " +
                         std::to_string(m->bevel),
                     {k.mesh, k.coarse}});
  }
  for (const auto& [what, meshes] : cases) {
    const auto& [full, coarse] = meshes;
    // An empty coarse form would pass the three checks below it, so it has to end the test here.
    ASSERT_FALSE(coarse.indices.empty()) << what;
    EXPECT_LT(coarse.indices.size(), full.indices.size()) << what;
    EXPECT_TRUE(closed(coarse)) << what;
    EXPECT_TRUE(normalsOutward(coarse)) << what;
    const auto [lo, hi] = bounds(full);
    const auto [clo, chi] = bounds(coarse);
    for (int k = 0; k < 3; ++k) {
      // Either end of an axis may move by a twentieth of the full form's extent, as fewer facets
      // may not reach quite as far as the finer curve.
      EXPECT_NEAR(clo[k], lo[k], 0.05f * (hi[k] - lo[k])) << what << " axis " << k;
      EXPECT_NEAR(chi[k], hi[k], 0.05f * (hi[k] - lo[k])) << what << " axis " << k;
    }
  }
}

TEST_F(KitFixture, builds_each_distinct_shape_once) {
  // Three separate components, with b equal to a in content. Sharing a shape between them
  // therefore has to come from what they describe and not from which component asks.
  engine::MeshRenderer a = mesh(engine::Primitive::Lathe), b = a, c = a;
  a.profile = b.profile = {{0.2f, 0, 0}, {0.3f, 1, 0}};
  c.profile = {{0.2f, 0, 0}, {0.4f, 1, 0}};
  auto other = std::make_shared<Lifetime>();
  const int first = kit.shapeOf(a, life, scaled({1, 1, 1}));
  EXPECT_EQ(kit.shapeOf(a, life, scaled({1, 1, 1})), first);
  EXPECT_EQ(kit.shapeOf(b, other, scaled({3, 1, 2})), first) << "a lathe is scaled, not rebuilt";
  EXPECT_NE(kit.shapeOf(c, other, scaled({1, 1, 1})), first);
  engine::MeshRenderer r = mesh(engine::Primitive::Rounded);
  const int small = kit.shapeOf(r, life, scaled({1, 1, 1}));
  // The bevel is in metres, so a new scale changes the proportions of the unit shape, and the same
  // component must get another one.
  EXPECT_NE(kit.shapeOf(r, life, scaled({2, 1, 1})), small) << "a rounded box is rebuilt";
  // The lathe shared by a and b, the lathe of c, and the rounded box at two scales.
  EXPECT_EQ(kit.shapeCount(), 4);
  // A plain box is not one of the kit's shapes and gets -1, which is no index for shape().
  EXPECT_EQ(kit.shapeOf(mesh(engine::Primitive::Box), life, scaled({1, 1, 1})), -1);
}

TEST_F(KitFixture, a_component_whose_object_is_gone_is_asked_afresh) {
  // Another mesh made at the same address after the first one's object went.
  auto m = std::make_unique<engine::MeshRenderer>(mesh(engine::Primitive::Lathe));
  const int lathe = kit.shapeOf(*m, life, scaled({1, 1, 1}));
  // Drops the test's only hold on the lifetime. The component stays where it is and changes its
  // kind below, which stands in for a new one made at the same address. A kit that went by the
  // address alone would hand back the lathe.
  life.reset();
  m->primitive = engine::Primitive::Tube;
  auto again = std::make_shared<Lifetime>();
  EXPECT_NE(kit.shapeOf(*m, again, scaled({1, 1, 1})), lathe);
}

TEST_F(KitFixture, a_label_without_a_font_is_empty_and_with_one_is_its_letters) {
  engine::MeshRenderer m = mesh(engine::Primitive::Label);
  m.text = "3";
  // Without a rasteriser the label still gets a shape that can be asked for, only with no
  // triangles in it.
  EXPECT_TRUE(kit.shape(kit.shapeOf(m, life, scaled({1, 1, 1}))).mesh.indices.empty());
  MeshKit withFont;
  withFont.setRasteriser([](const std::string& t) {
    TextBitmap bm;
    bm.width = static_cast<int>(t.size());
    bm.height = 1;
    bm.coverage.assign(t.size(), 255);
    return bm;
  });
  m.text = "12";
  const KitShape& s = withFont.shape(withFont.shapeOf(m, life, scaled({1, 1, 1})));
  EXPECT_NEAR(s.high.x - s.low.x, 2.0f, 1e-5f);
  EXPECT_NEAR(s.high.y - s.low.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace dh::frontend
