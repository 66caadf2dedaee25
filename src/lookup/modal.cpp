#include "lookup/modal.h"
#include "lookup/modal_seam.h"

#include <QDialog>

namespace lookup {

namespace {

ModalRunner &runner()
{
    static ModalRunner instance;
    return instance;
}

} // namespace

void setModalRunner(ModalRunner r)
{
    runner() = std::move(r);
}

void muestraModal(QDialog &dialog)
{
    if (runner()) {
        dialog.setModal(true);
        dialog.show();
        runner()(dialog);
        dialog.hide();
        return;
    }
    dialog.exec();
}

} // namespace lookup
