#pragma once
// The grade editor's small progress window: a title, a message and a bar with its minimum,
// position and maximum under it. It is shown without waiting (not modal) while a long job
// runs on the user-interface thread; each refresh repaints it (at most a few times a
// second) without taking user input, so no other command can start inside the job.
//
// Thread rule: user-interface thread.

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

class TfPleaseWait : public QDialog {
    Q_OBJECT
public:
    explicit TfPleaseWait(QWidget* owner = nullptr);

    // Titles, range iMin..iMax, position iMin; shows the window (not modal). fOwner is not
    // used: the owner is the one given at creation.
    void Execute(int iMin, int iMax, const QString& sTitle, const QString& sMsg, QWidget* fOwner = nullptr);
    void UpdatePB(int iPos);
    void UpdatePB(int iPos, int& iCurPos);
    void UpdatePB(int iPos, bool& bAtMax);
    // Below the maximum: one step on and False; at the maximum: True (and, with bRecycle,
    // back to the minimum).
    bool PingPB(int& iCurPos);
    void StopPB(int iRet = 0);
    void SetMessage(const QString& sMsg);
    // The bar and its number labels show the position when the window repaints: when the
    // last repaint is a little while ago (the first refresh always repaints).
    void RefreshLabels();

    bool bRecycle = false;
    QLabel* lblTitle = nullptr;
    QLabel* lblMsg = nullptr;
    QProgressBar* PB = nullptr;
    QLabel* lblMin = nullptr;
    QLabel* lblCurrent = nullptr;
    QLabel* lblMax = nullptr;

    // How many times the window was repainted by a refresh (the tests read it).
    int RepaintCount() const { return m_repaints; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void LayoutLabels();
    QElapsedTimer m_sinceRepaint;
    int m_repaints = 0;
    // The range and position; the bar shows them at the next repaint.
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
};
