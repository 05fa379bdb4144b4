// The texture scale dialog over the scene-graph sub-kernel: the slider and
// the edit show one percentage, kept between 1 and 99.
#include "app/dialogs/CtfTextureScaleDlg.h"

#include "kernel/data/CqvDataServer.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/kernel/CsgKernel.h"
#include "toolkit/controls/CbnIntegerEdit.h"
#include "toolkit/controls/CbnSlider.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <string>

TEST(TextureScaleDialogTest, TypedPercentagesAreKeptBetweenOneAnd99AndGiveTheFactor) {
    CpfQtBackend::EnsureApplication();
    CqvDataServer data;
    CsgKernel scene;
    // The data server is handed to the scene first and then gets the scene as a part. The static
    // widget server is set last, before the dialog exists, so the dialog's controls find a working
    // server.
    scene.Attach(nullptr, &data, nullptr);
    data.AddPart(&scene);
    CqvWidgetServer widgets;
    widgets.SetDataServer(&data);
    CgdWidgetGroup::SetServer(&widgets);
    {
        CtfTextureScaleDlg dialog;
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Scale Texture Factor");
        CbnIntegerEdit* edit = dialog.GetEdit();
        CbnSlider* slider = dialog.GetSlider();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(slider, nullptr);
        struct Case {
            const char* typed;
            const char* shown;
            int slider;
            double factor;
        } cases[] = {{"150", "99", 99, 0.99}, {"0", "1", 1, 0.01}, {"40", "40", 40, 0.40}, {"-7", "1", 1, 0.01}};
        // A value outside the range is moved to the nearer end: 150 becomes 99 with factor 0.99,
        // and both 0 and -7 become 1 with factor 0.01. 40 is in range and passes unchanged.
        for (const Case& c : cases) {
            edit->setText(c.typed);
            // Setting the text alone isn't taken as an entry here, so the test sends it on and
            // lets Qt handle its events before it reads edit, slider and factor.
            edit->SendToServer();
            QApplication::processEvents();
            EXPECT_EQ(edit->text().toStdString(), c.shown) << c.typed;
            EXPECT_EQ(slider->value(), c.slider) << c.typed;
            EXPECT_DOUBLE_EQ(dialog.GetScaleFactor(), c.factor) << c.typed;
        }
        EXPECT_EQ(slider->minimum(), 1);
        EXPECT_EQ(slider->maximum(), 99);
        dialog.reject();
    }
    CgdWidgetGroup::SetServer(nullptr);
    widgets.SetDataServer(nullptr);
    scene.Detach();
}
