// "IPLN": the image file of a shot, how its picture is projected, the frame range
// and field mode of a sequence, its image frames and its colour equalization.
#pragma once

#include "qvml/shots/CqvmlEqualizationFunction.h"
#include "qvml/shots/CqvmlImageFrame.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

// Stores the attributes of an image plane and gives typed access to its two sorts of children.
// Image frames are repeatable and read by index, whereas the equalization function is a single
// pointer. Setters store what they are given without a check; the words behind the two coded
// integers live in the attribute table of the .cpp.
class CqvmlImagePlane : public CxmlElement
{
public:
    CqvmlImagePlane();
    static const TqvmlAttributeTable<CqvmlImagePlane>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetKind(int kind) { m_kind = kind; }
    int GetKind() const { return m_kind; }
    void SetImage(const std::string& image) { m_image = image; }
    const std::string& GetImage() const { return m_image; }
    void SetB(int b) { m_b = b; }
    int GetB() const { return m_b; }
    void SetE(int e) { m_e = e; }
    int GetE() const { return m_e; }
    void SetS(int s) { m_s = s; }
    int GetS() const { return m_s; }
    void SetIm(int im) { m_im = im; }
    int GetIm() const { return m_im; }
    void SetG(double g) { m_g = g; }
    double GetG() const { return m_g; }

    CqvmlImageFrame* AddImageFrame();
    int GetImageFrameCount() const { return static_cast<int>(m_imageFrames.size()); }
    CqvmlImageFrame* GetImageFrame(int index) { return xmlCheckedAt(m_imageFrames, index); }
    const CqvmlImageFrame* GetImageFrame(int index) const { return xmlCheckedAt(m_imageFrames, index); }

    CqvmlEqualizationFunction* AddEqualizationFunction();
    // Null until AddEqualizationFunction has been called, so callers must test it before going on
    // to the pair functions.
    CqvmlEqualizationFunction* GetEqualizationFunction() { return m_equalizationFunction; }
    const CqvmlEqualizationFunction* GetEqualizationFunction() const { return m_equalizationFunction; }

private:
    // Coded from 1, where 1 stands for the word pln. This initializer and the default in the table
    // row for k must stay the same value.
    int m_kind = 1;
    std::string m_image;
    int m_b = 0;
    int m_e = 0;
    int m_s = 1;
    int m_im = 1;
    double m_g = 1;
    std::vector<CqvmlImageFrame*> m_imageFrames;
    CqvmlEqualizationFunction* m_equalizationFunction = nullptr;
};
