<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>PrintCheck</name>
    <message>
        <source>图像数据不完整</source>
        <translation>the image data is incomplete</translation>
    </message>
    <message>
        <source>图像太大，无法读入内存</source>
        <translation>the image is too large to load into memory</translation>
    </message>
    <message>
        <source>图像的 JPEG 数据无法读取</source>
        <translation>the image&apos;s JPEG data cannot be read</translation>
    </message>
    <message>
        <source>该页没有图像</source>
        <translation>the page holds no image</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>无法读取 %1 第 %2 页：%3</source>
        <translation>Cannot read %1, page %2: %3</translation>
    </message>
    <message>
        <source>不是检查能读的图像或 PDF 文件（PNG、JPEG、TIFF 或 PDF）</source>
        <translation>not an image or PDF file the check can read (PNG, JPEG, TIFF or PDF)</translation>
    </message>
    <message>
        <source>文件中没有图像</source>
        <translation>the file holds no image</translation>
    </message>
    <message>
        <source>PDF 文件已损坏、已加密或不是 PDF 文件</source>
        <translation>the PDF file is damaged, encrypted or no PDF file</translation>
    </message>
    <message>
        <source>PDF 文件没有页面</source>
        <translation>the PDF file has no pages</translation>
    </message>
    <message>
        <source>没有这一页</source>
        <translation>there is no such page</translation>
    </message>
    <message>
        <source>文件无法打开</source>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>文件无法读完</source>
        <translation>the file could not be read to its end</translation>
    </message>
    <message>
        <source>第 %1 行含有控制字符</source>
        <translation>line %1 holds a control character</translation>
    </message>
    <message>
        <source>第 %1 行太长，不可能是码值</source>
        <translation>line %1 is too long to be a code value</translation>
    </message>
    <message>
        <source>文件中没有码</source>
        <translation>the file holds no codes</translation>
    </message>
    <message>
        <source>%1：缺少 %2</source>
        <translation>%1: no %2</translation>
    </message>
    <message>
        <source>%1：“%2”不是 DataMatrix 码的尺寸</source>
        <translation>%1: &quot;%2&quot; is not a DataMatrix symbol size</translation>
    </message>
    <message>
        <source>%1：%2 “%3”不是正整数</source>
        <translation>%1: %2 &quot;%3&quot; is not a positive whole number</translation>
    </message>
    <message>
        <source>文件是空的</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>表头没有 %1 列</source>
        <translation>the header row has no %1 column</translation>
    </message>
    <message>
        <source>第 %1 行</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>%1：有 %2 个字段，表头有 %3 个</source>
        <translation>%1: %2 fields where the header row has %3</translation>
    </message>
    <message>
        <source>第 %1 行：引号没有闭合</source>
        <translation>line %1: a quote is not closed</translation>
    </message>
    <message>
        <source>不是有效的 JSON（第 %1 字节：%2）</source>
        <translation>not valid JSON (byte %1: %2)</translation>
    </message>
    <message>
        <source>JSON 文件不是对象的数组</source>
        <translation>the JSON file is not an array of objects</translation>
    </message>
    <message>
        <source>第 %1 项</source>
        <translation>entry %1</translation>
    </message>
    <message>
        <source>%1：不是对象</source>
        <translation>%1: not an object</translation>
    </message>
    <message>
        <source>%1 第 %2 页</source>
        <translation>%1 page %2</translation>
    </message>
    <message>
        <source>%1 未注明分辨率：无法以毫米测量，请给出扫描分辨率</source>
        <translation>%1 states no resolution: nothing can be measured in millimetres; give the scan&apos;s resolution</translation>
    </message>
    <message>
        <source>只找到 %1 个标记：校准至少需要 %2 个</source>
        <translation>Only %1 markers found: a calibration needs at least %2</translation>
    </message>
    <message>
        <source>%1 上的标记不在图纸 65 mm 的网格上</source>
        <translation>The markers on %1 do not lie on the sheet&apos;s 65 mm grid</translation>
    </message>
    <message>
        <source>找到的标记都在图纸的同一行或同一列上：X 和 Y 方向都需要标记</source>
        <translation>The markers found all lie in one row or one column of the sheet: both X and Y need markers</translation>
    </message>
    <message>
        <source>测得的缩放 X %1 Y %2 不合理（应在 %3 到 %4 之间）</source>
        <translation>The measured scale X %1 Y %2 is absurd (it must lie between %3 and %4)</translation>
    </message>
    <message>
        <source>%1：set_id “%2”不是套标识（8 位十六进制数）</source>
        <translation>%1: set_id &quot;%2&quot; is not a set id (8 hex digits)</translation>
    </message>
    <message>
        <source>%1 x %2 像素，超过 %3 百万像素的上限</source>
        <translation>%1 x %2 px, over the limit of %3 megapixels</translation>
    </message>
    <message>
        <source>文件有 %1 页，超过 %2 页的上限</source>
        <translation>the file has %1 pages, over the limit of %2 pages</translation>
    </message>
    <message>
        <source>文件在图像数据结束之前就结束了</source>
        <translation>the file ends before its image data does</translation>
    </message>
    <message>
        <source>图像数据缺少必需的部分（%1）</source>
        <translation>the image data lacks a required part (%1)</translation>
    </message>
    <message>
        <source>第 %1 字节处应有标记，却是别的数据</source>
        <translation>at byte %1 there is other data where a marker should be</translation>
    </message>
    <message>
        <source>文件已损坏：%1</source>
        <translation>the file is damaged: %1</translation>
    </message>
    <message>
        <source>%1 块（第 %2 字节处）的校验和不符</source>
        <translation>the checksum of the %1 chunk (at byte %2) does not match</translation>
    </message>
    <message>
        <source>%1：%2 “%3”不是正数</source>
        <translation>%1: %2 &quot;%3&quot; is not a positive number</translation>
    </message>
    <message>
        <source>JSON 对象不是 qira-dmcode 场地图（缺少 format 或 markers 数组）</source>
        <translation>the JSON object is not a qira-dmcode site map (no format or no markers array)</translation>
    </message>
</context>
<context>
    <name>PrintCheckDialog</name>
    <message>
        <source>打印校验结果</source>
        <translation>Print check result</translation>
    </message>
    <message>
        <source>通过</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>未通过</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>保存报告</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>选择保存报告的目录</source>
        <translation>Choose the directory for the report</translation>
    </message>
    <message>
        <source>正在保存报告：%1 / %2 个文件</source>
        <translation>Saving the report: file %1 of %2</translation>
    </message>
    <message>
        <source>另有 %1 个文件</source>
        <translation>and %1 more files</translation>
    </message>
    <message>
        <source>%1 个文件已写入 %2</source>
        <translation>%1 files written to %2</translation>
    </message>
    <message>
        <source>%1 个文件未能写入，其余 %2 个文件已写入。
第一个未写入的文件：%3</source>
        <translation>%1 file(s) could not be written; the other %2 file(s) were written.
First file not written: %3</translation>
    </message>
    <message>
        <source>保存已取消，已写入的 %1 个文件保留在目录中。</source>
        <translation>Save cancelled; the %1 files written so far stay in the directory.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>报告已保存</source>
        <translation>Report saved</translation>
    </message>
    <message>
        <source>另有 %1 条说明，见保存的报告</source>
        <translation>%1 more notes in the saved report</translation>
    </message>
    <message>
        <source>应有 %1 个，找到 %2 个，缺少 %3 个，无法读取 %4 个，多余 %5 个，重复 %6 个</source>
        <translation>Expected %1, found %2, missing %3, unreadable %4, unexpected %5, duplicated %6</translation>
    </message>
</context>
<context>
    <name>PrintCheckPage</name>
    <message>
        <source>扫描中未找到此标记</source>
        <translation>This marker was not found in the scans</translation>
    </message>
    <message>
        <source>正在读取页面……</source>
        <translation>Reading the page...</translation>
    </message>
    <message>
        <source>无法读取此页：%1</source>
        <translation>This page cannot be read: %1</translation>
    </message>
</context>
<context>
    <name>PrintCheckTable</name>
    <message>
        <source>码值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>图像 / 页</source>
        <translation>Image / page</translation>
    </message>
    <message>
        <source>拼版 / 格</source>
        <translation>Sheet / cell</translation>
    </message>
    <message>
        <source>X 比例 %</source>
        <translation>Scale X %</translation>
    </message>
    <message>
        <source>Y 比例 %</source>
        <translation>Scale Y %</translation>
    </message>
    <message>
        <source>印刷增长</source>
        <translation>Print growth</translation>
    </message>
    <message>
        <source>错误模块</source>
        <translation>Bit errors</translation>
    </message>
    <message>
        <source>等级</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>通过</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>问题</source>
        <translation>Problems</translation>
    </message>
    <message>
        <source>着墨模块多出的宽度，以模块宽为单位</source>
        <translation>How much wider the inked modules printed, in module widths</translation>
    </message>
    <message>
        <source>与应有码图不同的模块数</source>
        <translation>Modules unlike the intended symbol</translation>
    </message>
    <message>
        <source>%1 第 %2 页</source>
        <translation>%1 page %2</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>%1；%2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>未找到</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>扫描中未找到此标记</source>
        <translation>This marker was not found in the scans</translation>
    </message>
    <message>
        <source>（无法读取）</source>
        <translation>(unreadable)</translation>
    </message>
    <message>
        <source>%1（无法读取）</source>
        <translation>%1 (unreadable)</translation>
    </message>
</context>
<context>
    <name>PrinterChoice</name>
    <message>
        <source>不校准</source>
        <translation>No calibration</translation>
    </message>
    <message>
        <source>校准…</source>
        <translation>Calibrate…</translation>
    </message>
</context>
<context>
    <name>QIRACodeParamDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Code parameters</translation>
    </message>
    <message>
        <source> 参数配置</source>
        <translation> Parameters</translation>
    </message>
    <message>
        <source>码块尺寸(mm)：</source>
        <translation>Symbol side (mm):</translation>
    </message>
    <message>
        <source>编码格式：</source>
        <translation>Symbol size:</translation>
    </message>
    <message>
        <source>大圆直径(mm)：</source>
        <translation>Big circle diameter (mm):</translation>
    </message>
    <message>
        <source>文字大小(px)：</source>
        <translation>Text size (px):</translation>
    </message>
    <message>
        <source>背景颜色：</source>
        <translation>Color scheme:</translation>
    </message>
    <message>
        <source>辅助线长(mm)：</source>
        <translation>Assist line length (mm):</translation>
    </message>
    <message>
        <source>显示坐标：</source>
        <translation>Show axes:</translation>
    </message>
    <message>
        <source>白底黑字</source>
        <translation>Black on white</translation>
    </message>
    <message>
        <source>黑底白字</source>
        <translation>White on black</translation>
    </message>
    <message>
        <source>显示小圆</source>
        <translation>Show small circles</translation>
    </message>
    <message>
        <source> 小圆参数</source>
        <translation> Small circles</translation>
    </message>
    <message>
        <source>小圆位置(mm)：</source>
        <translation>Small circle position (mm):</translation>
    </message>
    <message>
        <source>小圆直径(mm)：</source>
        <translation>Small circle diameter (mm):</translation>
    </message>
    <message>
        <source>内嵌圆    </source>
        <translation>Inner circles    </translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>内圆直径(mm)：</source>
        <translation>Inner circle diameter (mm):</translation>
    </message>
    <message>
        <source>DmtxSymbol%1x%2</source>
        <translation>%1 × %2</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>没有二维码能用这个样式：仍然保留吗？</source>
        <translation>No marker fits this style: keep it anyway?</translation>
    </message>
</context>
<context>
    <name>SiteView</name>
    <message>
        <source>点击图上的二维码查看</source>
        <translation>Click a marker on the plan to see it</translation>
    </message>
    <message>
        <source>第 %1 个，共 %2 个</source>
        <translation>Marker %1 of %2</translation>
    </message>
    <message>
        <source>码值：%1</source>
        <translation>Value: %1</translation>
    </message>
    <message>
        <source>位置：X %1 mm，Y %2 mm</source>
        <translation>Position: X %1 mm, Y %2 mm</translation>
    </message>
    <message>
        <source>无坐标</source>
        <translation>No position</translation>
    </message>
    <message>
        <source>角度：%1°</source>
        <translation>Angle: %1°</translation>
    </message>
    <message>
        <source>码值重复，另见第 %1 个</source>
        <translation>Same value as marker(s) %1</translation>
    </message>
    <message>
        <source>位置相同，另见第 %1 个</source>
        <translation>Same position as marker(s) %1</translation>
    </message>
    <message>
        <source>坐标图</source>
        <translation>Site view</translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>有坐标 %1 个，无坐标 %2 个；红色：重复码值或相同位置 %3 个</source>
        <translation>%1 with a position, %2 without; in red, a repeated value or a shared position: %3</translation>
    </message>
    <message>
        <source>无坐标的二维码（%1 个）</source>
        <translation>Markers without a position (%1)</translation>
    </message>
    <message>
        <source>码图 %1x%2：%3 × %4 mm</source>
        <translation>Symbol %1x%2: %3 × %4 mm</translation>
    </message>
    <message>
        <source>模块：%1 mm</source>
        <translation>Module: %1 mm</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>QIRA二维码生成器</source>
        <translation>QIRA Code Generator</translation>
    </message>
    <message>
        <source>QIRA二维码</source>
        <translation>QIRA Code</translation>
    </message>
    <message>
        <source>基本信息：</source>
        <translation>Details:</translation>
    </message>
    <message>
        <source>保存二维码集</source>
        <translation>Save code set</translation>
    </message>
    <message>
        <source>清除二维码集</source>
        <translation>Clear code set</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>SVG</source>
        <translation>SVG</translation>
    </message>
    <message>
        <source>地码</source>
        <translation>Ground</translation>
    </message>
    <message>
        <source> 方式一：单个码生成</source>
        <translation> Mode 1: single code</translation>
    </message>
    <message>
        <source> 码值</source>
        <translation> Value</translation>
    </message>
    <message>
        <source>方式二：从文件中批量生成</source>
        <translation>Mode 2: batch from file</translation>
    </message>
    <message>
        <source>CSV文件</source>
        <translation>CSV file</translation>
    </message>
    <message>
        <source>加载</source>
        <translation>…</translation>
    </message>
    <message>
        <source> 下载模板文件</source>
        <translation> Download template file</translation>
    </message>
    <message>
        <source>方式三：步进等距批量生成</source>
        <translation>Mode 3: batch in equal steps</translation>
    </message>
    <message>
        <source>X坐标</source>
        <translation>X coordinate</translation>
    </message>
    <message>
        <source>起始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>步数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>步长</source>
        <translation>Step</translation>
    </message>
    <message>
        <source> Y坐标</source>
        <translation> Y coordinate</translation>
    </message>
    <message>
        <source>中间字母标识</source>
        <translation>Middle letters</translation>
    </message>
    <message>
        <source>1:</source>
        <translation>1:</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>J</source>
        <translation>J</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>O</source>
        <translation>O</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>b</source>
        <translation>b</translation>
    </message>
    <message>
        <source>c</source>
        <translation>c</translation>
    </message>
    <message>
        <source>d</source>
        <translation>d</translation>
    </message>
    <message>
        <source>e</source>
        <translation>e</translation>
    </message>
    <message>
        <source>f</source>
        <translation>f</translation>
    </message>
    <message>
        <source>g</source>
        <translation>g</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>i</source>
        <translation>i</translation>
    </message>
    <message>
        <source>j</source>
        <translation>j</translation>
    </message>
    <message>
        <source>k</source>
        <translation>k</translation>
    </message>
    <message>
        <source>l</source>
        <translation>l</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>o</source>
        <translation>o</translation>
    </message>
    <message>
        <source>p</source>
        <translation>p</translation>
    </message>
    <message>
        <source>q</source>
        <translation>q</translation>
    </message>
    <message>
        <source>r</source>
        <translation>r</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>t</source>
        <translation>t</translation>
    </message>
    <message>
        <source>u</source>
        <translation>u</translation>
    </message>
    <message>
        <source>v</source>
        <translation>v</translation>
    </message>
    <message>
        <source>w</source>
        <translation>w</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>y</source>
        <translation>y</translation>
    </message>
    <message>
        <source>z</source>
        <translation>z</translation>
    </message>
    <message>
        <source>2:</source>
        <translation>2:</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>角度(Deg)</source>
        <translation>Angle (deg)</translation>
    </message>
    <message>
        <source>选择旋转点</source>
        <translation>Rotation point</translation>
    </message>
    <message>
        <source>起点</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>中心点</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>自定义点</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>生成</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>地码参数配置</source>
        <translation>Ground style…</translation>
    </message>
    <message>
        <source>货架码</source>
        <translation>Rack</translation>
    </message>
    <message>
        <source>码值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>    货码参数配置</source>
        <translation>    Rack code parameters</translation>
    </message>
    <message>
        <source>十字码</source>
        <translation>Cross</translation>
    </message>
    <message>
        <source>中心码坐标(mm)</source>
        <translation>Center code position (mm)</translation>
    </message>
    <message>
        <source>码间距(mm)：</source>
        <translation>Code spacing (mm):</translation>
    </message>
    <message>
        <source>旋转角度(deg)</source>
        <translation>Rotation angle (deg)</translation>
    </message>
    <message>
        <source> 码字母标识</source>
        <translation> Code letters</translation>
    </message>
    <message>
        <source>斜边地码</source>
        <translation>Oblique ground</translation>
    </message>
    <message>
        <source>起点(mm)</source>
        <translation>Start point (mm)</translation>
    </message>
    <message>
        <source>终点(mm)</source>
        <translation>End point (mm)</translation>
    </message>
    <message>
        <source>码间距(mm)</source>
        <translation>Code spacing (mm)</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clr</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>请输入二维码信息进行生成后再保存</source>
        <translation>Please generate codes before saving</translation>
    </message>
    <message>
        <source>请至少勾选一种保存格式（PNG、SVG 或 PDF）后再保存</source>
        <translation>Please tick at least one format (PNG, SVG or PDF) before saving</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>%1 个文件未能写入，其余 %2 个文件已写入。
第一个未写入的文件：%3</source>
        <translation>%1 file(s) could not be written; the other %2 file(s) were written.
First file not written: %3</translation>
    </message>
    <message>
        <source>本次将生成 %1 个二维码，需要较长时间并占用大量内存。是否继续？</source>
        <translation>This run makes %1 codes; it takes a long time and uses a lot of memory. Continue?</translation>
    </message>
    <message>
        <source>本次将生成 %1 个二维码，超过了二维码集最多可容纳的 %2 个，未生成任何二维码。</source>
        <translation>This run would make %1 codes, more than the %2 the code set can hold. No codes were generated.</translation>
    </message>
    <message>
        <source>本次将生成 %1 个二维码，加上二维码集中已有的 %2 个，超过了最多可容纳的 %3 个，未生成任何二维码。请先保存并清除二维码集。</source>
        <translation>This run would make %1 codes; with the %2 already in the code set that is more than the %3 it can hold. No codes were generated. Please save and clear the code set first.</translation>
    </message>
    <message>
        <source>File (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
    <message>
        <source>打开csv文件失败!</source>
        <translation>Failed to open the CSV file!</translation>
    </message>
    <message>
        <source>保存模板文件</source>
        <translation>Save template file</translation>
    </message>
    <message>
        <source>模板文件已保存</source>
        <translation>Template file saved</translation>
    </message>
    <message>
        <source>模板文件保存失败!</source>
        <translation>Failed to save the template file!</translation>
    </message>
    <message>
        <source>没有输入文本</source>
        <translation>No text entered</translation>
    </message>
    <message>
        <source>超字节无法创建</source>
        <translation>The text is too long for the selected symbol size</translation>
    </message>
    <message>
        <source>码块尺寸过大，二维码图像远超标签大小，无法创建</source>
        <translation>The symbol side is too large: the symbol would be far bigger than the marker, so it cannot be created</translation>
    </message>
    <message>
        <source>编码失败：码值放不进所选二维码尺寸，或码块尺寸过小</source>
        <translation>Encoding failed: the value does not fit the selected symbol size, or the symbol side is too small</translation>
    </message>
    <message>
        <source>基本信息：宽度 %1 高度 %2 字节 %3 内容 %4..</source>
        <translation>Details: width %1, height %2, bytes %3, content %4..</translation>
    </message>
    <message>
        <source>正在生成二维码：%1 / %2</source>
        <translation>Generating codes: %1 / %2</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存已取消，已写入的 %1 个文件保留在目录中。</source>
        <translation>Save cancelled; the %1 files written so far stay in the directory.</translation>
    </message>
    <message>
        <source>正在保存 PNG / SVG 文件：%1 / %2</source>
        <translation>Saving PNG / SVG files: %1 / %2</translation>
    </message>
    <message>
        <source>正在保存 PDF：%1 / %2 页</source>
        <translation>Saving the PDF: page %1 of %2</translation>
    </message>
    <message>
        <source>正在读取 CSV 文件：%1 / %2 KB</source>
        <translation>Reading the CSV file: %1 / %2 KB</translation>
    </message>
    <message>
        <source>CSV 文件第 %1 行含有控制字符（不可见字符），未生成任何二维码。</source>
        <translation>Line %1 of the CSV file holds a control character (an invisible character); no code was generated.</translation>
    </message>
    <message>
        <source>CSV 文件第 %1 行超过 %2 个字符，任何二维码都放不下，未生成任何二维码。</source>
        <translation>Line %1 of the CSV file is longer than %2 characters, more than any code can hold; no code was generated.</translation>
    </message>
    <message>
        <source>内存不足，无法再生成二维码。二维码集中已有的二维码都已保留；请先保存并清除二维码集，或改用更小的批量。</source>
        <translation>Out of memory: no more codes can be generated. The codes already in the code image set are kept; save and clear the set first, or generate a smaller batch.</translation>
    </message>
    <message>
        <source>二维码集：0 个</source>
        <translation>Set: 0 markers</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 个二维码读不出或文字显示不全，未加入二维码集：</source>
        <translation>%1 markers would not read or would not show their caption whole and were not added to the code set:</translation>
    </message>
    <message>
        <source>……</source>
        <translation>...</translation>
    </message>
    <message>
        <source>打开 CSV 文件</source>
        <translation>Open CSV File</translation>
    </message>
    <message>
        <source>确定清除二维码集中的 %1 个二维码吗？</source>
        <translation>Clear all %1 markers of the set?</translation>
    </message>
    <message>
        <source>二维码集：%1 个</source>
        <translation>Set: %1 markers</translation>
    </message>
    <message>
        <source>%1 个文件已写入 %2</source>
        <translation>%1 files written to %2</translation>
    </message>
    <message>
        <source>地码参数设置</source>
        <translation>Ground code param settings</translation>
    </message>
    <message>
        <source>货码参数设置</source>
        <translation>Rack code param settings</translation>
    </message>
    <message>
        <source>码值 %1 的二维码未加入二维码集：%2</source>
        <translation>The marker of %1 was not added to the code set: %2</translation>
    </message>
    <message>
        <source>码值：%1（第 %2 行）</source>
        <translation>Value: %1 (line %2)</translation>
    </message>
    <message>
        <source>码值：%1</source>
        <translation>Value: %1</translation>
    </message>
    <message>
        <source>跳过其余提示</source>
        <translation>Skip the rest</translation>
    </message>
    <message>
        <source>本次有 %1 个码值未能生成。</source>
        <translation>%1 values of this run were not generated.</translation>
    </message>
    <message>
        <source>请先选择一种生成方式</source>
        <translation>Choose a way of generating first</translation>
    </message>
    <message>
        <source>数量为 0，没有生成任何二维码</source>
        <translation>A count of 0 generates no marker</translation>
    </message>
    <message>
        <source>小圆伸进二维码或其静区</source>
        <translation>a small circle reaches into the symbol or its quiet zone</translation>
    </message>
    <message>
        <source>辅助线伸进二维码或其静区</source>
        <translation>an assist line reaches into the symbol or its quiet zone</translation>
    </message>
    <message>
        <source>文字伸进二维码或其静区</source>
        <translation>the caption reaches into the symbol or its quiet zone</translation>
    </message>
    <message>
        <source>文字显示不全</source>
        <translation>the caption does not show whole</translation>
    </message>
    <message>
        <source>坐标文字（X+、Y+）显示不全</source>
        <translation>the axis labels (X+, Y+) do not show whole</translation>
    </message>
    <message>
        <source>二维码读不出码值</source>
        <translation>the marker does not read back as its value</translation>
    </message>
    <message>
        <source>码块尺寸最大可设为 %1 mm</source>
        <translation>the largest symbol side that fits is %1 mm</translation>
    </message>
    <message>
        <source>所选编码格式在当前大圆内放不下</source>
        <translation>the chosen symbol size fits the current circle at no symbol side</translation>
    </message>
    <message>
        <source>文字大小最大可设为 %1 px</source>
        <translation>the largest caption size that fits is %1 px</translation>
    </message>
    <message>
        <source>任何文字大小都显示不全</source>
        <translation>no caption size shows whole</translation>
    </message>
    <message>
        <source>%1；%2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>无法在目录中创建保存用的临时文件</source>
        <translation>cannot create the save&apos;s temporary files in the directory</translation>
    </message>
    <message>
        <source>无法创建临时文件：%1</source>
        <translation>cannot create a temporary file: %1</translation>
    </message>
    <message>
        <source>写入文件失败：%1</source>
        <translation>writing the file failed: %1</translation>
    </message>
    <message>
        <source>关闭文件失败：%1</source>
        <translation>closing the file failed: %1</translation>
    </message>
    <message>
        <source>文件不完整：应为 %1 字节，实际 %2 字节</source>
        <translation>the file is incomplete: %2 bytes instead of %1</translation>
    </message>
    <message>
        <source>无法将完成的文件改为正式文件名：%1</source>
        <translation>the finished file could not be given its name: %1</translation>
    </message>
    <message>
        <source>没有可用的文件名</source>
        <translation>no free file name</translation>
    </message>
    <message>
        <source>二维码图像无法编码为 PNG</source>
        <translation>the marker image could not be encoded as PNG</translation>
    </message>
    <message>
        <source>PDF 无法生成：%1</source>
        <translation>the PDF could not be made: %1</translation>
    </message>
    <message>
        <source>写入的 PDF 无法读回：%1</source>
        <translation>the PDF written cannot be read back: %1</translation>
    </message>
    <message>
        <source>写入的 PDF 有 %1 页，应为 %2 页</source>
        <translation>the PDF written has %1 pages instead of %2</translation>
    </message>
    <message>
        <source>文件未写入</source>
        <translation>the file was not written</translation>
    </message>
    <message>
        <source>坐标表</source>
        <translation>Site map</translation>
    </message>
    <message>
        <source>正在保存坐标表：%1 / %2</source>
        <translation>Saving the site map: %1 / %2</translation>
    </message>
    <message>
        <source>重复码值 %1：第 %2 个二维码</source>
        <translation>Repeated value %1: markers %2</translation>
    </message>
    <message>
        <source>相同位置 (%1, %2) mm：第 %3 个二维码</source>
        <translation>Same position (%1, %2) mm: markers %3</translation>
    </message>
    <message>
        <source>另有 %1 处重复未列出</source>
        <translation>%1 more not listed</translation>
    </message>
    <message>
        <source>机器人地图中每个码只能出现一次，但二维码集中有：
%1
仍然保存吗？</source>
        <translation>A robot map needs every code once, but the code set has:
%1
Save anyway?</translation>
    </message>
    <message>
        <source>A4 拼版</source>
        <translation>A4 sheets</translation>
    </message>
    <message>
        <source>50 mm — 100 % 打印，请勿缩放</source>
        <translation>50 mm — print at 100 %, do not scale</translation>
    </message>
    <message>
        <source>正在保存 A4 拼版：%1 / %2 个二维码</source>
        <translation>Saving the A4 sheets: marker %1 of %2</translation>
    </message>
    <message>
        <source>显示并复制与当前页、方式和参数相同的命令行</source>
        <translation>Show and copy the command line for the current tab, mode and style</translation>
    </message>
    <message>
        <source>命令行</source>
        <translation>Command line</translation>
    </message>
    <message>
        <source>与当前页、方式和参数相同的命令行（已复制到剪贴板）：</source>
        <translation>The command line for the current tab, mode and style (copied to the clipboard):</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>，另有 %1 个</source>
        <translation>, and %1 more</translation>
    </message>
    <message>
        <source>不属于此套标记</source>
        <translation>not of this set</translation>
    </message>
    <message>
        <source>读出了内容，但无法测量码图</source>
        <translation>read, but its symbol could not be measured</translation>
    </message>
    <message>
        <source>打印比例 X %1 %，Y %2 %，超出 ±%3 %</source>
        <translation>printed X %1 %, Y %2 % off size, beyond ±%3 %</translation>
    </message>
    <message>
        <source>等级 %1，低于 %2</source>
        <translation>grade %1, below %2</translation>
    </message>
    <message>
        <source>无法读取图像</source>
        <translation>the image cannot be read</translation>
    </message>
    <message>
        <source>图像中未找到标记</source>
        <translation>no marker found in the image</translation>
    </message>
    <message>
        <source>页面打印比例 X %1 %，Y %2 %，超出 ±%3 %</source>
        <translation>the page printed X %1 %, Y %2 % off size, beyond ±%3 %</translation>
    </message>
    <message>
        <source>缺少 %1 个标记：%2</source>
        <translation>missing (%1): %2</translation>
    </message>
    <message>
        <source>%1 个标记不属于此套：%2</source>
        <translation>not of this set (%1): %2</translation>
    </message>
    <message>
        <source>%1 个值出现了不止一次：%2</source>
        <translation>found more than once (%1): %2</translation>
    </message>
    <message>
        <source>%1 第 %2 页</source>
        <translation>%1 page %2</translation>
    </message>
    <message>
        <source>%1 个标记未通过</source>
        <translation>markers that failed: %1</translation>
    </message>
    <message>
        <source>等级仅供参考：扫描图像不能代替经过校准的条码检测仪。</source>
        <translation>The grades are indicative only: a scan is not a calibrated verifier.</translation>
    </message>
    <message>
        <source>读取打印后扫描的标记，与二维码集对照</source>
        <translation>Read the markers back from scans of the print and check them against the code set</translation>
    </message>
    <message>
        <source>校验打印</source>
        <translation>Check print</translation>
    </message>
    <message>
        <source>选择要校验的扫描图像</source>
        <translation>Choose the scans to check</translation>
    </message>
    <message>
        <source>扫描图像 (*.png *.jpg *.jpeg *.tif *.tiff *.pdf);;所有文件 (*)</source>
        <translation>Scans (*.png *.jpg *.jpeg *.tif *.tiff *.pdf);;All files (*)</translation>
    </message>
    <message>
        <source>二维码集为空：选择要对照的坐标表</source>
        <translation>The code set is empty: choose the site map to check against</translation>
    </message>
    <message>
        <source>坐标表 (*.csv *.json);;所有文件 (*)</source>
        <translation>Site maps (*.csv *.json);;All files (*)</translation>
    </message>
    <message>
        <source>坐标表 %1 中没有任何二维码</source>
        <translation>The site map %1 holds no marker</translation>
    </message>
    <message>
        <source>正在校验打印：%1 / %2 页</source>
        <translation>Checking the print: page %1 of %2</translation>
    </message>
    <message>
        <source>以下文件无法校验，未做任何校验：
%1</source>
        <translation>These files cannot be checked; nothing was checked:
%1</translation>
    </message>
    <message>
        <source>标注图像无法编码为 PNG</source>
        <translation>the annotated page cannot be encoded as PNG</translation>
    </message>
    <message>
        <source>文件中没有可检查的页面</source>
        <translation>the file holds no page to check</translation>
    </message>
    <message>
        <source>此页没有可检查的图像</source>
        <translation>the page holds no image to check</translation>
    </message>
    <message>
        <source>无法用此坐标表校验：
%1</source>
        <translation>This site map cannot be used for the check:
%1</translation>
    </message>
    <message>
        <source>不是 JSON 对象</source>
        <translation>not a JSON object</translation>
    </message>
    <message>
        <source>打印机配置文件已损坏：%1</source>
        <translation>The printer profile is damaged: %1</translation>
    </message>
    <message>
        <source>打印机配置文件缺少字段 %1</source>
        <translation>The printer profile lacks the field %1</translation>
    </message>
    <message>
        <source>打印机配置文件的字段 %1 无效</source>
        <translation>The printer profile&apos;s field %1 is not valid</translation>
    </message>
    <message>
        <source>打印机配置文件的缩放系数 %1 = %2 不合理（应在 %3 到 %4 之间）</source>
        <translation>The printer profile&apos;s scale factor %1 = %2 is absurd (it must lie between %3 and %4)</translation>
    </message>
    <message>
        <source>无法读取打印机配置文件 %1：%2</source>
        <translation>Cannot read the printer profile %1: %2</translation>
    </message>
    <message>
        <source>打印机配置文件 %1 未写入：名称为空或缩放系数不合理</source>
        <translation>The printer profile %1 was not written: its name is empty or its scale factors are absurd</translation>
    </message>
    <message>
        <source>%1 已存在，且不是打印机配置文件“%2”：未覆盖</source>
        <translation>%1 exists and is not the printer profile &quot;%2&quot;: not replaced</translation>
    </message>
    <message>
        <source>无法写入打印机配置文件 %1：%2</source>
        <translation>Cannot write the printer profile %1: %2</translation>
    </message>
    <message>
        <source>无法创建目录</source>
        <translation>the directory cannot be made</translation>
    </message>
    <message>
        <source>打印机</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>PDF 与 A4 拼版按所选打印机的校准绘制，使打印出的标记正好 60 mm</source>
        <translation>The PDF and the A4 sheets are drawn for the chosen printer&apos;s calibration, so that its markers print at exactly 60 mm</translation>
    </message>
    <message>
        <source>所选打印机的校准无法读取：
%1</source>
        <translation>The chosen printer&apos;s calibration cannot be read:
%1</translation>
    </message>
    <message>
        <source>选择打印机打印的 A4 拼版的扫描图像</source>
        <translation>Choose scans of A4 sheets the printer printed</translation>
    </message>
    <message>
        <source>正在测量打印机：%1 / %2 页</source>
        <translation>Measuring the printer: page %1 of %2</translation>
    </message>
    <message>
        <source>无法校准打印机：
%1</source>
        <translation>The printer cannot be calibrated:
%1</translation>
    </message>
    <message>
        <source>打印机校准</source>
        <translation>Printer calibration</translation>
    </message>
    <message>
        <source>打印机名称：</source>
        <translation>Printer name:</translation>
    </message>
    <message>
        <source>打印机校准未能保存：
%1</source>
        <translation>The printer calibration was not saved:
%1</translation>
    </message>
    <message>
        <source>打印机“%1”打印比例 X %2 %，Y %3 %（%4 个标记）。
之后保存的 PDF 与 A4 拼版按此校准绘制。</source>
        <translation>Printer &quot;%1&quot; prints at X %2 %, Y %3 % (%4 markers).
The PDF and A4 sheets saved from now on are drawn for it.</translation>
    </message>
    <message>
        <source>%1 dpi：此样式没有可打印的二维码</source>
        <translation>%1 dpi: this style has no symbol to print</translation>
    </message>
    <message>
        <source>%1 dpi 标签：二维码边长 %2 mm，模块 %3 mm（%4 点）；60 mm 页面上边长 %5 mm，模块 %6 mm；相差 %7 mm（%8%）</source>
        <translation>%1 dpi label: symbol side %2 mm, module %3 mm (%4 dots); on the 60 mm page side %5 mm, module %6 mm; difference %7 mm (%8%)</translation>
    </message>
    <message>
        <source>%1 dpi 标签上，模块取整数个打印点后，二维码的静区被大圆、小圆、辅助线或文字占用</source>
        <translation>on a %1 dpi label, with every module a whole number of printer dots, the symbol&apos;s quiet zone meets the big circle, a small circle, an assist line or the text</translation>
    </message>
    <message>
        <source>%1 dpi 标签上，按打印点绘制的黑白二维码无法读回</source>
        <translation>on a %1 dpi label, the symbol drawn in black and white printer dots does not read back</translation>
    </message>
    <message>
        <source>写入的 ZPL 文件有 %1 个标签，应为 %2 个</source>
        <translation>The ZPL file written holds %1 labels, not %2</translation>
    </message>
    <message>
        <source>码值 %1 的标签未写入：%2</source>
        <translation>The label of code %1 was not written: %2</translation>
    </message>
    <message>
        <source>二维码连同一个模块宽的静区超出大圆</source>
        <translation>the symbol with its quiet zone of one module does not fit inside the big circle</translation>
    </message>
    <message>
        <source>同时保存标签打印机的 ZPL 文件：每个二维码一张 60 × 60 mm 标签，按所选分辨率的整数打印点绘制</source>
        <translation>Also save a ZPL file for a label printer: one 60 × 60 mm label per marker, drawn in whole dots of the chosen resolution</translation>
    </message>
    <message>
        <source>ZPL</source>
        <translation>ZPL</translation>
    </message>
    <message>
        <source>标签打印机的分辨率</source>
        <translation>The label printer&apos;s resolution</translation>
    </message>
    <message>
        <source>%1 dpi</source>
        <translation>%1 dpi</translation>
    </message>
    <message>
        <source>正在保存 ZPL 标签：%1 / %2</source>
        <translation>Saving the ZPL labels: label %1 of %2</translation>
    </message>
    <message>
        <source>未读出此拼版页脚的套标识码（旧拼版没有）</source>
        <translation>no set code read in the sheet&apos;s footer (older sheets have none)</translation>
    </message>
    <message>
        <source>此页是另一套标记的拼版（套 %1，第 %2 页），坐标表的套是 %3</source>
        <translation>a sheet of another set (set %1, page %2); the map&apos;s set is %3</translation>
    </message>
    <message>
        <source>在平面图上查看二维码集中每个有坐标的二维码</source>
        <translation>See every marker of the set that has a position on a plan of the floor</translation>
    </message>
    <message>
        <source>坐标图</source>
        <translation>Site view</translation>
    </message>
    <message>
        <source>无法读取</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>第 %1 张第 %2 格</source>
        <translation>sheet %1 cell %2</translation>
    </message>
    <message>
        <source>第 %1 格</source>
        <translation>cell %1</translation>
    </message>
    <message>
        <source>%1 的 %2, %3 像素处</source>
        <translation>%1 at %2, %3 px</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>看得到标记，但读不出码图</source>
        <translation>seen, but its symbol cannot be read</translation>
    </message>
    <message>
        <source>拼版页脚的套标识码无法读取</source>
        <translation>the footer code could not be read</translation>
    </message>
    <message>
        <source>无法读取 %1 个标记：%2</source>
        <translation>unreadable (%1): %2</translation>
    </message>
    <message>
        <source>未注明可用分辨率的图像（%1）：绝对比例未知，未检查：%2</source>
        <translation>no usable resolution stated (%1): the absolute scale is unknown and not checked: %2</translation>
    </message>
    <message>
        <source>斜着拍摄的图像（%1）：绝对比例未检查：%2</source>
        <translation>seen at an angle (%1): the absolute scale is not checked: %2</translation>
    </message>
    <message>
        <source>部分检查：此套中有 %1 个标记不在这些图像上，未检查</source>
        <translation>partial check: %1 of the set&apos;s markers are not on these images and were not checked</translation>
    </message>
    <message>
        <source>%1 个标记是斜着拍到的：轴向和网格不均匀度未评级</source>
        <translation>%1 markers seen at an angle: axial and grid non-uniformity not graded</translation>
    </message>
    <message>
        <source>同时保存 VDA LIF 布局 lif_&lt;时间&gt;.json：每个有位置的二维码一个节点，位置以米为单位</source>
        <translation>Also save a VDA LIF layout lif_&lt;stamp&gt;.json: one node per marker with a position, in metres</translation>
    </message>
    <message>
        <source>LIF</source>
        <translation>LIF</translation>
    </message>
    <message>
        <source>出血</source>
        <translation>Bleed</translation>
    </message>
    <message>
        <source>60 mm PDF 的页面每边加大的出血，供印刷厂裁切，二维码的底色铺满出血；0 为不加出血</source>
        <translation>The 60 mm PDF&apos;s pages larger by this bleed on each side, for a print shop to trim, the marker&apos;s ground filling it; 0: no bleed</translation>
    </message>
    <message>
        <source>SVG 文件与两种 PDF 中的二维码以矢量绘制，而不是嵌入图像</source>
        <translation>The markers drawn as vectors in the SVG files and both PDFs, rather than as embedded images</translation>
    </message>
    <message>
        <source>矢量</source>
        <translation>Vector</translation>
    </message>
    <message>
        <source>没有能容纳它的二维码尺寸</source>
        <translation>no symbol size holds it</translation>
    </message>
    <message>
        <source>能容纳它的最小尺寸：%1</source>
        <translation>the smallest size that holds it: %1</translation>
    </message>
    <message>
        <source>码值长度 %1（按容量计），%2 最多容纳 %3；%4</source>
        <translation>The value takes %1 (as capacity counts it); %2 holds at most %3; %4</translation>
    </message>
    <message>
        <source>目录 %1 无法写入文件：%2</source>
        <translation>The directory %1 takes no files: %2</translation>
    </message>
    <message>
        <source>%1 个文件未能写入。
第一个未写入的文件：%2</source>
        <translation>%1 file(s) could not be written.
First file not written: %2</translation>
    </message>
    <message>
        <source>切换语言：中文 / English</source>
        <translation>Switch the language: Chinese / English</translation>
    </message>
    <message>
        <source>二维码集：%1 个，重复 %2 个</source>
        <translation>Set: %1 markers, repeats: %2</translation>
    </message>
    <message>
        <source>%1、%2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>CSV：读取 %1 个码值，加入 %2 个</source>
        <translation>CSV: values read: %1, added: %2</translation>
    </message>
    <message>
        <source>%1（码值）</source>
        <translation>%1 (value)</translation>
    </message>
    <message>
        <source>%1（位置）</source>
        <translation>%1 (place)</translation>
    </message>
    <message>
        <source>重复 %1 个：%2</source>
        <translation>Repeats (%1): %2</translation>
    </message>
    <message>
        <source>码值 %1</source>
        <translation>the value %1</translation>
    </message>
    <message>
        <source>CSV 文件 %1 的码值</source>
        <translation>the values of the CSV file %1</translation>
    </message>
    <message>
        <source>步进网格，%1 个码值</source>
        <translation>a stepped grid, values: %1</translation>
    </message>
    <message>
        <source>货架行，%1 个码值</source>
        <translation>a rack row, values: %1</translation>
    </message>
    <message>
        <source>十字，%1 个码值</source>
        <translation>a cross, values: %1</translation>
    </message>
    <message>
        <source>斜线，%1 个码值</source>
        <translation>a line, values: %1</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>它重现当前页的运行：%1。</source>
        <translation>It makes this tab&apos;s run again: %1.</translation>
    </message>
    <message>
        <source>二维码集为空。</source>
        <translation>The set is empty.</translation>
    </message>
    <message>
        <source>二维码集的 %1 个二维码都出自这次运行的码值。</source>
        <translation>All markers of the set (%1) come from this run&apos;s values.</translation>
    </message>
    <message>
        <source>二维码集的 %1 个二维码中，%2 个出自这次运行的码值；其余的不在这条命令中。</source>
        <translation>Markers of the set: %1; from this run&apos;s values: %2. The others are not in this command.</translation>
    </message>
    <message>
        <source>文件名的时间戳与上次保存相同：%1。</source>
        <translation>The file names carry the last save&apos;s stamp: %1.</translation>
    </message>
    <message>
        <source>起点与终点相同：命令行工具不接受这样的斜线，请先改动终点。</source>
        <translation>The start and end points are the same: the command-line tool refuses such a line; change the end point first.</translation>
    </message>
</context>
</TS>
