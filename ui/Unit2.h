#pragma once

#include <QWidget>

class QMdiArea;

// The matrix editor. Each editor owns one storage cell for the whole run; the
// active one works on the shared MatWork.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    // The whole creation of a new editor: the active editor stores its matrix,
    // the new one takes EditorCount as its cell (opening OpenFileName when
    // OpenOnCreate is set), then it is shown in the area as the active child.
    static TForm2* Create(QMdiArea* area);

    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;
};
