/*
 * Holds CtxShot to answers worked out separately: a pinhole projection in plain arithmetic, pixel
 * values that follow a formula, and lock counts read from the library cache. Each shot with an
 * image gets it the same way: MakeShot writes a generated photo to a temporary folder and loads it
 * into a CqvShot, which a CtxShot then wraps. Projection works from the camera alone, while
 * sampling gives black until LockImage has succeeded. The batch calls are compared with the
 * single-point calls, so those must be right first. The last argument of MakeShot, where given, is
 * the conversion code that decides the pixel type.
 */
#include "texture/CtxShot.h"

#include "database/shots/CqvShot.h"
#include "image/core/CqvCacheManager.h"
#include "texture/tests/ShotFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using txtest::MakeShot;
using txtest::TempFolder;

// The camera looks at the fixed point (0.2, -0.1, 0.3) with z up. The tests scatter their points
// around that same point, so from the eye (4, -3, 2.5), about 5.26 away, they stay in front of the
// camera.
CqvCameraParameters Camera(const CqvVect3<double>& eye, double focal, double ratio, double cx, double cy,
                           double distortion) {
    CqvCameraParameters p(cx, cy, focal, distortion,
                          txtest::LookAt(eye, CqvVect3<double>(0.2, -0.1, 0.3), CqvVect3<double>(0, 0, 1)));
    // The constructor takes neither the pixel ratio nor the position, so both are set afterwards.
    // The position has to be the same eye that the rotation was built from.
    p.m_pixelRatio = ratio;
    p.m_position = eye;
    return p;
}

// Red gives the position away: column 2, row 3 holds 10 * 2 + 40 * 3 = 140. It wraps past 255 on
// larger photos, so only small ones can be checked by the formula. Green differs by a single step
// between column 1 and the rest, which is what makes a rounding error visible.
CqvImageT<CqvColor> Photo(int width, int height) {
    CqvImageT<CqvColor> image(width, height, true);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            image[r][c] =
                CqvColor(static_cast<unsigned char>(10 * c + 40 * r),
                         static_cast<unsigned char>(c == 1 ? 255 : 254), static_cast<unsigned char>(3 * c));
    return image;
}

// Every channel changing along both axes, each its own way: a sample that
// reads a wrong pixel, row or channel changes.
CqvImageT<CqvColor> BusyPhoto(int width, int height) {
    CqvImageT<CqvColor> image(width, height, true);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            image[r][c] = CqvColor(static_cast<unsigned char>(10 * c + 40 * r),
                                   static_cast<unsigned char>(7 * r * r + 3 * c),
                                   static_cast<unsigned char>(c * c + 29 * r));
    return image;
}

TEST(TextureShot, ProjectsLikeAPinholeWithOneRadialTerm) {
    TempFolder folder;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> around(-1.0, 1.0);
    // No distortion, then a radial term of either sign, since the two signs bend points in
    // opposite directions.
    for (const double k : {0.0, 0.08, -0.12}) {
        const double focal = 700, ratio = 1.1, cx = 330, cy = 250;
        const CqvVect3<double> eye(4.0, -3.0, 2.5);
        const CqvCameraParameters parameters = Camera(eye, focal, ratio, cx, cy, k);
        CqvShot document;
        ASSERT_TRUE(MakeShot(document, folder, "p.ppm", Photo(640, 480), parameters));
        CtxShot shot(&document);
        EXPECT_EQ(shot.HasDistortion(), k != 0.0);
        EXPECT_DOUBLE_EQ(shot.GetFocal(), focal);
        EXPECT_EQ(shot.GetImageWidth(), 640);
        EXPECT_EQ(shot.GetImageHeight(), 480);
        const auto& r = parameters.m_rotation;
        for (int n = 0; n < 50; ++n) {
            const CqvVect3<double> p(0.2 + around(random), -0.1 + around(random), 0.3 + around(random));
            const CqvVect3<double> d = shot.GetDirectionToCamera(p);
            EXPECT_NEAR(d.x, eye.x - p.x, 1e-12);
            EXPECT_NEAR(d.z, eye.z - p.z, 1e-12);
            // The centre that callers work the direction out from gives it bit for bit.
            CqvVect3<double> centre;
            ASSERT_TRUE(shot.GetCentre(centre));
            const CqvVect3<double> fromCentre = centre - p;
            // Comparing bytes is stricter than comparing values: it also tells -0.0 from 0.0 and
            // allows no error in the last place.
            EXPECT_EQ(std::memcmp(&fromCentre, &d, sizeof(d)), 0);
            // The reference: camera frame, perspective division, then K.
            const CqvVect3<double> v = p - eye;
            // The rotation is stored row by row. The first two rows give the image axes and the
            // third the depth that x and y are divided by.
            const double x = r[0] * v.x + r[1] * v.y + r[2] * v.z;
            const double y = r[3] * v.x + r[4] * v.y + r[5] * v.z;
            const double z = r[6] * v.x + r[7] * v.y + r[8] * v.z;
            const double xn = x / z, yn = y / z;
            CqvVect2<double> plain, bent;
            const bool inside = shot.Project(p, plain, true);
            EXPECT_NEAR(plain.x, focal * xn + cx, 1e-7);
            EXPECT_NEAR(plain.y, focal * ratio * yn + cy, 1e-7);
            // Inside is strict on all four sides, so a point exactly on the border counts as
            // outside.
            EXPECT_EQ(inside, plain.x > 0 && plain.x < 640 && plain.y > 0 && plain.y < 480);
            shot.Project(p, bent, false);
            // The distorted position, undistorted by the model's radial term,
            // lands on the pinhole's point.
            const double dx = (bent.x - cx) / focal, dy = (bent.y - cy) / (focal * ratio);
            // The model runs from distorted to undistorted: xn = dx * (1 + k * r2), with r2 taken
            // at the distorted point. With k = 0.08, dx = 0.1 and dy = 0, s is 1.0008 and xn is
            // 0.10008. Project therefore has to invert this, and the test only applies the forward
            // formula to its answer.
            const double s = 1.0 + k * (dx * dx + dy * dy);
            EXPECT_NEAR(dx * s, xn, 1e-13);
            EXPECT_NEAR(dy * s, yn, 1e-13);
            if (k == 0.0) {
                EXPECT_DOUBLE_EQ(bent.x, plain.x);
                EXPECT_DOUBLE_EQ(bent.y, plain.y);
            }
        }
    }
}

TEST(TextureShot, TheImageBorderIsOutside) {
    TempFolder folder;
    // Camera at the origin looking along +z: x = 100 xn + 50 exactly.
    CqvCameraParameters p(50, 40, 100, 0.0, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    CqvShot document;
    ASSERT_TRUE(MakeShot(document, folder, "p.ppm", Photo(100, 80), p));
    CtxShot shot(&document);
    struct Case {
        CqvVect3<double> point;
        double x;
        bool inside;
    } cases[] = {{{-1, 0, 2}, 0.0, false},
                 {{1, 0, 2}, 100.0, false},
                 {{0.98, 0, 2}, 99.0, true},
                 {{-0.98, 0, 2}, 1.0, true}};
    // With depth 2, the point x = -1 gives xn = -0.5 and 100 * -0.5 + 50 = 0, exactly the left
    // border, while x = 0.98 gives 99. The row is 40 in each case, the middle of the image, so the
    // column alone decides.
    for (const Case& c : cases) {
        // The start value lies far from each expected column, so a Project that left q unwritten
        // for an outside point would fail the next check.
        CqvVect2<double> q(-7, -7);
        EXPECT_EQ(shot.Project(c.point, q, true), c.inside) << c.x;
        EXPECT_NEAR(q.x, c.x, 1e-12); // written also when outside
    }
}

TEST(TextureShot, SamplesBilinearlyAndRounds) {
    TempFolder folder;
    CqvShot document;
    const CqvImageT<CqvColor> photo = Photo(4, 6);
    ASSERT_TRUE(MakeShot(document, folder, "p.ppm", photo, CqvCameraParameters(), 2));
    // Code 2 has to yield RGBA here, so that this test samples the photograph's own pixels.
    ASSERT_EQ(document.GetImage(-1)->GetType(), CqvRGBA::kTypeCode);
    CtxShot shot(&document);
    shot.LockImage();
    ASSERT_TRUE(shot.IsImageLocked());
    // On this 4 by 6 photo the largest red is 30 + 200 = 230, so nothing wraps and the formula can
    // stand for the pixel.
    const auto red = [&](int c, int r) { return 10.0 * c + 40.0 * r; };
    // Whole numbers are pixel centres. At (2.5, 3.5) the four neighbours hold 140, 150, 180 and
    // 190, which average 165. Beyond the border the nearest row or column is repeated, so row 7.2
    // reads row 5 and gives 210.
    struct Case {
        double x, y;
        double red; // expected before rounding
        int green;
    } cases[] = {
        {-0.3, 1.0, red(0, 1), 254},                                          // column 0 twice
        {3.5, 1.0, red(3, 1), 254},                                           // W - 0.5: column W - 1 twice
        {2.5, 3.5, (red(2, 3) + red(3, 3) + red(2, 4) + red(3, 4)) / 4, 254}, // four pixels equally
        {1.0, 7.2, red(1, 5), 255},                                           // below the last row
        {0.5, 0.0, red(0, 0) + 5, 255},                                       // 254.5 -> 255
        {0.49, 0.0, red(0, 0) + 4.9, 254},                                    // 254.49 -> 254
    };
    for (const Case& c : cases) {
        const CqvRGBA s = shot.SampleColor(CqvVect2<double>(c.x, c.y));
        EXPECT_EQ(s.red, static_cast<int>(c.red + 0.5)) << c.x << ", " << c.y;
        EXPECT_EQ(s.green, c.green) << c.x << ", " << c.y;
    }
    shot.UnlockImage();
    EXPECT_FALSE(shot.IsImageLocked());
}

// The batch forms are the single-point ones without a call per point: the
// same bits, inside and outside the image, with and without distortion.
TEST(TextureShot, BatchesAnswerAsSinglePointsDo) {
    TempFolder folder;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> around(-3.0, 3.0);
    for (const double k : {0.0, 0.08}) {
        CqvShot document;
        ASSERT_TRUE(MakeShot(document, folder, "b.ppm", BusyPhoto(64, 48),
                             Camera(CqvVect3<double>(4.0, -3.0, 2.5), 60, 1.1, 33, 25, k), 2));
        CtxShot shot(&document);
        std::vector<CqvVect3<double>> points;
        for (int n = 0; n < 200; ++n)
            points.emplace_back(0.2 + around(random), -0.1 + around(random), 0.3 + around(random));
        // The depth is zero here, so the division yields no ordinary number. The batch form must
        // still give the same bits and the same inside flag as the single call.
        points.emplace_back(4.0, -3.0, 2.5); // the camera centre itself
        const int n = static_cast<int>(points.size());
        for (const bool undistorted : {true, false}) {
            std::vector<CqvVect2<double>> q(points.size());
            std::vector<unsigned char> inside(points.size());
            shot.ProjectPoints(points.data(), n, undistorted, q.data(), inside.data());
            int in = 0;
            for (int i = 0; i < n; ++i) {
                CqvVect2<double> one;
                const bool oneInside = shot.Project(points[i], one, undistorted);
                EXPECT_EQ(inside[i] != 0, oneInside) << i;
                // Bitwise: NaN at the centre compares through its bits.
                EXPECT_EQ(std::memcmp(&q[i].x, &one.x, sizeof(double)), 0) << i;
                EXPECT_EQ(std::memcmp(&q[i].y, &one.y, sizeof(double)), 0) << i;
                in += oneInside;
            }
            // Both outcomes must occur among the points, or the comparison would say nothing about
            // one of them.
            EXPECT_GT(in, 10);
            EXPECT_LT(in, n);
        }
        {
            std::vector<CqvVect2<double>> q(points.size()), d(points.size());
            std::vector<unsigned char> inside(points.size());
            // The first output is the undistorted position and the second the distorted one. The
            // inside flags belong to the undistorted position, as the checks below show.
            shot.ProjectPointsBothWays(points.data(), n, q.data(), d.data(), inside.data());
            for (int i = 0; i < n; ++i) {
                CqvVect2<double> one, two;
                EXPECT_EQ(inside[i] != 0, shot.Project(points[i], one, true)) << i;
                shot.Project(points[i], two, false);
                EXPECT_EQ(std::memcmp(&q[i], &one, sizeof(one)), 0) << i;
                EXPECT_EQ(std::memcmp(&d[i], &two, sizeof(two)), 0) << i;
            }
        }
        // Positions on pixel centres and corners, between them, before and
        // beyond every border, and far away.
        std::vector<CqvVect2<double>> at;
        // The steps are multiples of a quarter, so each sum is exact and the grid really meets
        // whole and half positions. It runs beyond the last column, 63, and the last row, 47.
        for (double x = -2.0; x <= 66.0; x += 0.75)
            for (double y = -1.5; y <= 50.0; y += 1.25)
                at.emplace_back(x, y);
        // This is far outside the range of int, so the position has to be limited before it is
        // turned into a pixel index.
        at.emplace_back(1e12, -1e12);
        // Runs of positions anywhere inside, at fractions of every kind.
        std::uniform_real_distribution<double> column(0.0, 63.0), row(0.0, 47.0);
        for (int i = 0; i < 400; ++i)
            at.emplace_back(column(random), row(random));
        const int m = static_cast<int>(at.size());
        std::vector<CqvRGBA> colours(at.size());
        shot.SampleColors(at.data(), m, colours.data());
        for (const CqvRGBA& c : colours)
            EXPECT_TRUE(c.red == 0 && c.green == 0 && c.blue == 0) << "nothing locked: black";
        shot.LockImage();
        ASSERT_TRUE(shot.IsImageLocked());
        shot.SampleColors(at.data(), m, colours.data());
        for (int i = 0; i < m; ++i) {
            const CqvRGBA one = shot.SampleColor(at[i]);
            EXPECT_EQ(colours[i].red, one.red) << at[i].x << ", " << at[i].y;
            EXPECT_EQ(colours[i].green, one.green) << at[i].x << ", " << at[i].y;
            EXPECT_EQ(colours[i].blue, one.blue) << at[i].x << ", " << at[i].y;
        }
        shot.UnlockImage();
    }
}

// The lock count of id, read by unlocking and locking again.
int LockCount(CqvCacheManager& cache, int id) {
    // The count drops to zero on the way, so the same number of locks must be put back before
    // anything else uses the cache.
    int n = 0;
    while (cache.IsLocked(id)) {
        cache.UnlockById(id);
        ++n;
    }
    for (int i = 0; i < n; ++i)
        cache.LockById(id);
    return n;
}

TEST(TextureShot, LocksPinTheCacheAndOneCopyIsMade) {
    TempFolder folder;
    CqvCacheManager& cache = CqvCacheManager::GetLibraryCache();
    for (const int conversion : {10, 2}) { // colour, RGBA
        CqvShot document;
        ASSERT_TRUE(MakeShot(document, folder, "p.ppm", Photo(8, 6), CqvCameraParameters(), conversion));
        CqvImage* photo = document.GetImage(-1);
        ASSERT_NE(photo, nullptr);
        // AddObject serves here to get the id of an image the cache already holds; the next line
        // makes sure the id leads back to the same object.
        const int photoId = cache.AddObject(photo);
        ASSERT_EQ(cache.FindById(photoId, false), photo);
        // The sequence holds the frame it handed out; our uses come on top.
        const int before = LockCount(cache, photoId);
        const bool colour = photo->GetType() == CqvColor::kTypeCode;
        EXPECT_EQ(colour, conversion == 10);

        CtxShot shot(&document);
        shot.LockImage();
        const CqvImageT<CqvRGBA>* locked = shot.GetLockedImage();
        ASSERT_NE(locked, nullptr);
        // Locks on a CtxShot do not nest. After two LockImage calls the RGBA photograph has gained
        // one cache lock, and the single UnlockImage below releases everything.
        shot.LockImage();
        EXPECT_EQ(shot.GetLockedImage(), locked) << "a second lock makes no second copy";
        EXPECT_EQ(shot.OwnsLockedImage(), colour);
        // A colour photograph has to be converted, so the shot owns a copy with a cache lock of
        // its own. An RGBA photograph is used in place and stays locked itself.
        if (colour) {
            EXPECT_NE(static_cast<const CqvImage*>(locked), photo);
            EXPECT_EQ(LockCount(cache, photoId), before) << "the photograph is released once copied";
            const int copyId = cache.AddObject(const_cast<CqvImageT<CqvRGBA>*>(locked));
            EXPECT_EQ(LockCount(cache, copyId), 1);
            EXPECT_EQ(shot.SampleColor(CqvVect2<double>(2, 3)).red, 10 * 2 + 40 * 3);
            shot.UnlockImage();
            // The copy is looked up by id, because the pointer in locked must not be followed once
            // the shot has given the copy up.
            EXPECT_EQ(cache.FindById(copyId, false), nullptr) << "the copy leaves the cache";
        } else {
            EXPECT_EQ(static_cast<const CqvImage*>(locked), photo);
            EXPECT_EQ(LockCount(cache, photoId), before + 1);
            shot.UnlockImage();
        }
        EXPECT_FALSE(shot.IsImageLocked());
        EXPECT_EQ(LockCount(cache, photoId), before);
    }
}

// LockImage has no result, so failure shows only through IsImageLocked. It must also leave the
// lock count of the unusable image as it was.
TEST(TextureShot, AShotWithoutUsableImageLocksNothing) {
    TempFolder folder;
    CqvCacheManager& cache = CqvCacheManager::GetLibraryCache();
    CqvShot grey;
    ASSERT_TRUE(MakeShot(grey, folder, "p.ppm", Photo(8, 6), CqvCameraParameters(), 0));
    ASSERT_EQ(grey.GetImage(-1)->GetType(), 1);
    const int id = cache.AddObject(grey.GetImage(-1));
    const int before = LockCount(cache, id);
    CtxShot greyShot(&grey);
    greyShot.LockImage();
    EXPECT_FALSE(greyShot.IsImageLocked());
    EXPECT_EQ(LockCount(cache, id), before);
    // The photo was written with red 50 at this pixel, so 0 shows that the grey image was not read
    // as if it were colour.
    EXPECT_EQ(greyShot.SampleColor(CqvVect2<double>(1, 1)).red, 0);
    greyShot.UnlockImage();

    // This shot never had an image set, so there is nothing to look up or lock.
    CqvShot empty;
    CtxShot emptyShot(&empty);
    emptyShot.LockImage();
    EXPECT_FALSE(emptyShot.IsImageLocked());
}

} // namespace
