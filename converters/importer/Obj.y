/* Statements of Wavefront OBJ files. Lists are right-recursive, so their
   elements are handed to the target from the last to the first. The first
   syntax error ends the parse: there is no error recovery. */
%define api.pure full
%define api.prefix {qvobj}
%define api.value.type {SqvScanValue}
%parse-param {CqvObjParser& parser}
%lex-param {CqvObjParser& parser}

%code requires {
#include "converters/importer/SqvScanValue.h"
class CqvObjParser;
}

%code {
#include "converters/importer/CqvMeshParsed.h"
#include "converters/importer/CqvObjParser.h"
#include "converters/importer/cvScanText.h"

#include <memory>
#include <string>

static int qvobjlex(QVOBJSTYPE* value, CqvObjParser& parser)
{
    return parser.NextToken(value);
}

static void qvobjerror(CqvObjParser& parser, const char* message)
{
    parser.ReportError(message);
}

#define T (*parser.GetTarget())

// Hands the parts of a face element to the target: vertex, then texture, then normal.
static void AddElement(CqvObjParser& parser, const SqvScanValue& element, bool texture, bool normal)
{
    T.AddVertexIndex(element.parts[0]);
    if (texture)
        T.AddTextureVertexIndex(element.parts[1]);
    if (normal)
        T.AddNormalIndex(element.parts[texture ? 2 : 1]);
}

static void AddWord(CqvObjParser& parser, std::string* text)
{
    std::unique_ptr<std::string> owned(text);
    T.AddName(*owned);
}
}

%token INTEGER REAL WORD ELEMENT_VTN ELEMENT_VT ELEMENT_VN QUOTE EOL
%token KW_V KW_VT KW_VN KW_F KW_L KW_P KW_G KW_O KW_S KW_MG KW_USEMTL KW_MTLLIB

%destructor { delete $$.text; } WORD

%%

file
    : %empty
    | file line
    ;

line
    : EOL
    | statement
    ;

statement
    : KW_V number number number EOL                 { T.OnVertex($2.real, $3.real, $4.real, 1.0); T.OnStatementRead(parser.GetLine()); }
    | KW_V number number number number EOL          { T.OnVertex($2.real, $3.real, $4.real, $5.real); T.OnStatementRead(parser.GetLine()); }
    /* x y z and a colour r g b, as many scanners and point-cloud tools write; the colour is not kept */
    | KW_V number number number number number number EOL { T.OnVertex($2.real, $3.real, $4.real, 1.0); T.OnStatementRead(parser.GetLine()); }
    | KW_VT number EOL                              { T.OnTextureVertex($2.real, 0.0, 1.0); }
    | KW_VT number number EOL                       { T.OnTextureVertex($2.real, $3.real, 1.0); }
    | KW_VT number number number EOL                { T.OnTextureVertex($2.real, $3.real, $4.real); }
    | KW_VN number number number EOL                { T.OnNormal($2.real, $3.real, $4.real); T.OnStatementRead(parser.GetLine()); }
    | KW_F integers EOL                             { T.EndFace(); T.OnStatementRead(parser.GetLine()); }
    | KW_F pairs EOL                                { T.EndFace(); T.OnStatementRead(parser.GetLine()); }
    | KW_F normalPairs EOL                          { T.EndFace(); T.OnStatementRead(parser.GetLine()); }
    | KW_F triples EOL                              { T.EndFace(); T.OnStatementRead(parser.GetLine()); }
    | KW_L integers EOL                             { T.EndPolyline(); T.OnStatementRead(parser.GetLine()); }
    | KW_L pairs EOL                                { T.EndPolyline(); T.OnStatementRead(parser.GetLine()); }
    | KW_P integers EOL                             { T.EndPoints(); T.OnStatementRead(parser.GetLine()); }
    | KW_G objectNames                              { T.EndGroup(); T.OnStatementRead(parser.GetLine()); }
    | KW_G                                          { T.EndGroup(); T.OnStatementRead(parser.GetLine()); }
    | KW_O objectNames                              { T.EndObject(); T.OnStatementRead(parser.GetLine()); }
    | KW_S names                                    { T.EndSmoothingGroup(); T.OnStatementRead(parser.GetLine()); }
    | KW_MG names                                   { T.EndMergingGroup(); T.OnStatementRead(parser.GetLine()); }
    | KW_MG INTEGER number EOL                      { T.EndMergingGroup(); T.OnStatementRead(parser.GetLine()); }
    | KW_USEMTL WORD EOL                            { std::unique_ptr<std::string> name($2.text); T.UseMaterial(*name); T.OnStatementRead(parser.GetLine()); }
    | KW_MTLLIB names                               { T.EndMaterialLibraries(); T.OnStatementRead(parser.GetLine()); }
    ;

number
    : INTEGER                                       { $$.real = $1.integer; }
    | REAL                                          { $$.real = $1.real; }
    ;

integers
    : INTEGER                                       { T.AddVertexIndex($1.integer); }
    | INTEGER integers                              { T.AddVertexIndex($1.integer); }
    ;

pairs
    : ELEMENT_VT                                    { AddElement(parser, $1, true, false); }
    | ELEMENT_VT pairs                              { AddElement(parser, $1, true, false); }
    ;

normalPairs
    : ELEMENT_VN                                    { AddElement(parser, $1, false, true); }
    | ELEMENT_VN normalPairs                        { AddElement(parser, $1, false, true); }
    ;

triples
    : ELEMENT_VTN                                   { AddElement(parser, $1, true, true); }
    | ELEMENT_VTN triples                           { AddElement(parser, $1, true, true); }
    ;

/* Group and object names: a number may stand anywhere in the list. */
objectNames
    : WORD EOL                                      { AddWord(parser, $1.text); }
    | INTEGER EOL                                   { T.AddName(std::to_string($1.integer)); }
    | WORD objectNames                              { AddWord(parser, $1.text); }
    | INTEGER objectNames                           { T.AddName(std::to_string($1.integer)); }
    ;

names
    : WORD EOL                                      { AddWord(parser, $1.text); }
    | INTEGER EOL                                   { T.AddName(std::to_string($1.integer)); }
    | WORD names                                    { AddWord(parser, $1.text); }
    ;

%%
