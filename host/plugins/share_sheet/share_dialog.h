#pragma once

#include "platform/share_sheet.h"

namespace tovira::host {

// A small dialog showing the text, with "Copy" and "Send by e-mail".
class ShareDialog : public ShareSheet {
    Q_OBJECT
public:
    using ShareSheet::ShareSheet;
    void share(const QString& text) override;
};

} // namespace tovira::host
