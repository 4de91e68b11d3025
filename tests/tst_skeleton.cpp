#include "testmain.h"
#include "widgetstate.h"

class TestSkeleton : public QObject
{
    Q_OBJECT
private slots:
    void opensOnObliqueTab()
    {
        Widget w;
        QCOMPARE(w.ui->tabWidget->currentIndex(), 3);
        QCOMPARE(w.activeParam, CodeParam::groundDefaults());
    }
};

QIRA_TEST_MAIN(TestSkeleton)
#include "tst_skeleton.moc"
