#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QWidget;

namespace kestrune {

// Keeps a dialog where it was between its openings. A window manager that frames a window
// places a window shown again by its inner corner, so each reopening would move it down and
// right by the frame; the place the frame had when the dialog closed is given back once it
// shows again. The first opening is placed as usual (centred on its owner).
class WindowPlace : public QObject
{
    Q_OBJECT

public:
    // The object belongs to the window.
    static WindowPlace *keep(QWidget *window);
    // The window's frame centred on another window's frame, now and at the next opening.
    void centreOn(const QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowPlace(QWidget *window);
    void restore();

    QWidget *m_window;
    std::optional<QPoint> m_corner;
};

} // namespace kestrune
