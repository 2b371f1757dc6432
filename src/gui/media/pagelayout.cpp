/*
 * Hands back the page's existing column or makes one, so that repeated calls for a page share a
 * single layout.
 */
#include "gui/media/pagelayout.h"

#include <QVBoxLayout>
#include <QWidget>

namespace kestrune {

QVBoxLayout *PageLayout(QWidget *page)
{
    if (!page)
        return nullptr;
    if (auto *layout = qobject_cast<QVBoxLayout *>(page->layout()))
        return layout;
    if (page->layout())
        return nullptr;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace kestrune
