#include "converters/fuzz/ZurImportEntry.h"

#include "converters/Zur2Qvml/CPlxSceneConverter.h"
#include "converters/fuzz/FuzzScratch.h"
#include "converters/fuzz/QvmlIndexCheck.h"
#include "qvml/project/CqvmlDocument.h"

#include <algorithm>
#include <string>

EqvObjImportOutcome zurImportEntry(const std::uint8_t* data, std::size_t size) {
    std::string input;
    if (size > 0 && data[0] == '<') {
        input = "in.zur";
        if (!fuzzWriteScratchFile(input, data, size))
            return EqvObjImportOutcome::Refused;
    } else {
        const std::uint8_t* end = data + size;
        const std::uint8_t* split = std::find(data, end, std::uint8_t(0));
        const std::uint8_t* database = split == end ? end : split + 1;
        input = "scene.opt";
        if (!fuzzWriteScratchFile(input, data, static_cast<std::size_t>(split - data)) ||
            !fuzzWriteScratchFile("house.db", database, static_cast<std::size_t>(end - database)))
            return EqvObjImportOutcome::Refused;
    }
    CqvmlDocument document;
    CPlxSceneConverter converter;
    if (converter.Convert(&document, CqvString(fuzzScratchFolder() + input)) != 0)
        return EqvObjImportOutcome::Refused;
    return qvmlIndicesNameElements(document) ? EqvObjImportOutcome::Imported : EqvObjImportOutcome::Broken;
}
