// MarkupGrid.h: the grid panel with its column and row definitions and the
// grid length value ("Auto", pixels, or a weight with "*"). No Windows header.
#pragma once

#include <vector>

#include "toolkit/markup/MarkupElements.h"

class CKitMarkupGridLength : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupGridLength)
public:
    enum { Auto = 0, Pixel = 1, Star = 2 };
    // A bare number makes a pixel length: CKitMarkupGridLength(20) is 20 pixels, and the default
    // object is 0 pixels, not Auto. Since Auto is unit 0, m_dValue means nothing without m_nUnit
    // beside it.
    CKitMarkupGridLength(double dValue = 0, int nUnit = Pixel) : m_dValue(dValue), m_nUnit(nUnit) {}
    bool IsEqual(const CKitMarkupObject* pOther) const override;
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    double m_dValue;
    int m_nUnit;
};

class CKitMarkupDefinitionBase : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupDefinitionBase)
public:
    // Single bits, so several can be combined in one int. The numbers differ from the units of
    // CKitMarkupGridLength (Auto is 0 there and 2 here, Star is 2 there and 4 here), so a unit has
    // to be mapped to a size type, not copied.
    enum { SizePixel = 1, SizeAuto = 2, SizeStar = 4 };
    const CKitMarkupGridLength* GetUserSize() const;
    int GetUserMinSize() const;
    int GetUserMaxSize() const;
    double GetPreferredSize() const;
    // Can only grow the minimum: at 30, a call with 20 leaves 30 and a call with 45 makes it 45.
    // The order of the calls therefore does not matter.
    void RaiseMinSize(double dValue) { m_dMinSize = dValue > m_dMinSize ? dValue : m_dMinSize; }
    // Takes the minimum back to 0, which RaiseMinSize cannot do; without it a definition would
    // keep the largest minimum of earlier measures. m_dSizeCache and m_nFinalOffset are left as
    // they are.
    void ClearMeasureData() { m_dMinSize = 0, m_nSizeType = 0, m_dMeasureSize = 0; }

    // Set to 1 by the constructor of the column definition; row definitions keep the 0.
    int m_bIsColumn = 0;
    double m_dMinSize = 0;
    int m_nSizeType = 0;
    double m_dMeasureSize = 0;
    double m_dSizeCache = 0;
    int m_nFinalOffset = 0;
};

class CKitMarkupColumnDefinition : public CKitMarkupDefinitionBase {
    DECLARE_MARKUPTYPE(CKitMarkupColumnDefinition)
public:
    CKitMarkupColumnDefinition() { m_bIsColumn = 1; }
    static inline MarkupProperty m_pWidthProperty = nullptr, m_pMinWidthProperty = nullptr,
                                 m_pMaxWidthProperty = nullptr;
};

class CKitMarkupRowDefinition : public CKitMarkupDefinitionBase {
    DECLARE_MARKUPTYPE(CKitMarkupRowDefinition)
public:
    static inline MarkupProperty m_pHeightProperty = nullptr, m_pMinHeightProperty = nullptr,
                                 m_pMaxHeightProperty = nullptr;
};

class CKitMarkupGrid : public CKitMarkupPanel {
    DECLARE_MARKUPTYPE(CKitMarkupGrid)
public:
    struct Cell {
        // The defaults describe a child with nothing set: first column, first row, one cell in
        // each direction.
        int column = 0, row = 0, columnSpan = 1, rowSpan = 1;
        int columnTypes = 0, rowTypes = 0;
        // The same value the m_groups entries start with. 0 could not stand for "none", because it
        // is the index of the first entry in m_cells.
        int next = 0x7FFFFFFF;
    };
    struct SPANKEY {
        int count, first, onColumns;
        int requested;
    };

    CKitMarkupGrid();
    ~CKitMarkupGrid() override;
    void SetPropertyObject(CKitMarkupBuilder* pBuilder, CKitMarkupDependencyProperty* pProperty,
                           CKitMarkupObject* pValue) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;

    // "Column"/"Row" of a child, 0 when unset (and for a negative value);
    // spans 1 when unset or not above 0.
    static int GetColumn(const CKitMarkupObject* pChild);
    static int GetRow(const CKitMarkupObject* pChild);
    static int GetColumnSpan(const CKitMarkupObject* pChild);
    static int GetRowSpan(const CKitMarkupObject* pChild);
    // Returns the effective collection, not m_pColumnDefinitions. It is null until one has been
    // assigned, and no reference is added for the caller.
    CKitMarkupCollection* GetColumnDefinitions() const { return m_pEffectiveColumns; }
    CKitMarkupCollection* GetRowDefinitions() const { return m_pEffectiveRows; }

    static inline MarkupProperty m_pColumnDefinitionsProperty = nullptr, m_pRowDefinitionsProperty = nullptr,
                                 m_pColumnProperty = nullptr, m_pRowProperty = nullptr,
                                 m_pColumnSpanProperty = nullptr, m_pRowSpanProperty = nullptr;

private:
    void PrepareDefinitions();
    // Static like the other helpers that take a collection: they see no grid fields, so one body
    // can serve columns and rows alike.
    static void ResetDefinitionsForMeasure(CKitMarkupCollection* pDefinitions, bool bStarAsAuto);
    void BuildCellCache();
    void MeasureCellGroup(CKitMarkupDrawingContext* pDC, int nFirst, bool bIgnoreColumns, bool bUnlimitedRows);
    void MeasureCell(CKitMarkupDrawingContext* pDC, int nCell, bool bUnlimitedRows);
    static void DistributeSpanMinSize(CKitMarkupCollection* pDefinitions, int nFirst, int nCount, double dRequested);
    static void ResolveStarSizes(CKitMarkupCollection* pDefinitions, double dAvailable);
    static void ComputeFinalSizes(CKitMarkupCollection* pDefinitions, int nFinal);

    // These two have no initializer here, unlike the members below them, so a constructor has to
    // set them before anything reads them.
    CKitMarkupCollection* m_pRowDefinitions;
    CKitMarkupCollection* m_pColumnDefinitions;
    std::vector<Cell> m_cells;
    int m_groups[4] = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
    int m_bStarColumns = 0, m_bStarRows = 0, m_bGroup3InAutoRows = 0;
    CKitMarkupCollection* m_pEffectiveColumns = nullptr;
    CKitMarkupCollection* m_pEffectiveRows = nullptr;
};

// Change callbacks: the grid of the element or definition measures again.
void OnGridCellChanged(CKitMarkupObject* pObject, const CKitMarkupPropertyChangedEventArgs& args);
void OnDefinitionChanged(CKitMarkupObject* pObject, const CKitMarkupPropertyChangedEventArgs& args);
