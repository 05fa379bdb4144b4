// Base of the unfolders that move a texture patch's coordinates.
#pragma once

class CqvTxUnfolder {
public:
    CqvTxUnfolder() = default;
    CqvTxUnfolder(const CqvTxUnfolder&) = delete;
    CqvTxUnfolder& operator=(const CqvTxUnfolder&) = delete;
    virtual ~CqvTxUnfolder() = default;

    // Prepares the patch for minimisation.
    virtual void Unfold() = 0;
    // Runs the sweeps: 0 when finished, -1 when cancelled, a positive value
    // when the layout it leaves is doubtful.
    virtual int Minimize() = 0;
    // Asked regularly during Minimize; false cancels.
    virtual bool ContinueOrCancel() = 0;
    // One unit of progress; a run that is not cancelled issues one per face.
    virtual void Step() = 0;
};
