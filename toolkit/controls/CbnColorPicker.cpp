/*
 * Runs Qt's own colour dialog modally on a caller's three-byte buffer. The bytes are packed into a
 * platform colour value to start the dialog and unpacked the same way after OK, so the order stays
 * the same in both directions.
 */
#include "toolkit/controls/CbnColorPicker.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/pfSystemMetrics.h"

#include <QColorDialog>

bool CbnColorPicker::PickColor(unsigned char color[3]) {
    if (!color)
        return false;
    // Qt needs an application object before any widget is built, so this must precede the dialog.
    CpfQtBackend::EnsureApplication();
    // The platform value: byte 0 times 65536 plus byte 1 times 256 plus byte 2.
    const COLORREF initial = static_cast<COLORREF>(color[0]) * 65536u +
                             static_cast<COLORREF>(color[1]) * 256u + static_cast<COLORREF>(color[2]);
    // Over the window it came from, as the file dialog opens.
    QColorDialog dialog(QColor(pfGetRValue(initial), pfGetGValue(initial), pfGetBValue(initial)),
                        CpfQtBackend::GetInstance().OwnerWidgetOf(nullptr));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QColor chosen = dialog.selectedColor();
    const COLORREF value = pfRGB(chosen.red(), chosen.green(), chosen.blue());
    // The platform value keeps red in its low byte and blue in its third, so byte 0 receives blue.
    color[0] = static_cast<unsigned char>((value >> 16) & 0xFF);
    color[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    color[2] = static_cast<unsigned char>(value & 0xFF);
    return true;
}
